// End-to-end test of the web build in the system's Chromium. One run plays
// the title screen, ENTER through title, intro and age, answers by keys, by a
// tap and by a click (after the click that only focuses the canvas), declines
// the quit dialog (screen restored) and confirms it (the end message). A
// second run, at devicePixelRatio 2 in a tall window, checks the canvas's
// backing size and letterbox, follows a resize, and meets a missing question
// file (the run-time error on the page).
// Usage: node browser-test.mjs BUILD_DIR [OUTPUT_DIR]
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join, resolve} from 'node:path';

import {driverPalette, launchBrowser, serveDirectory, waitInPage} from './harness.mjs';

const buildDir = resolve(process.argv[2] || 'build-web');
const outputDir = resolve(process.argv[3] || join(buildDir, 'browser-test'));
const sourceDir = resolve(new URL('../..', import.meta.url).pathname);
const palette = driverPalette(join(sourceDir, 'data', 'IQVGA.DRV'));
const kBlue = 1, kLightGreen = 10, kLightRed = 12, kWhite = 15, kBlack = 0;

// The whole run may not take longer than this.
const kTestTimeoutMs = 240_000;
setTimeout(() => {
  console.error(`browser test: no result after ${kTestTimeoutMs} ms`);
  process.exit(2);
}, kTestTimeoutMs).unref();

// --- Reading the picture -------------------------------------------------------

// The frame as the page last presented it (program pointer included).
const framePixel = (page, x, y) => page.evaluate(([px, py]) => iqtestPage.framePixel(px, py), [x, y]);
const frameRegion = (page, x, y, w, h) =>
  page.evaluate(([a, b, c, d]) => iqtestPage.frameRegion(a, b, c, d), [x, y, w, h]);

// In-page predicates (run by waitForFunction).
function pixelIs([x, y, rgb]) {
  const p = iqtestPage.presents() > 0 && iqtestPage.framePixel(x, y);
  return p && p[0] === rgb[0] && p[1] === rgb[1] && p[2] === rgb[2];
}
function allPixelsAre(points) {
  return iqtestPage.presents() > 0 && points.every(([x, y, rgb]) => {
    const p = iqtestPage.framePixel(x, y);
    return p[0] === rgb[0] && p[1] === rgb[1] && p[2] === rgb[2];
  });
}
function regionHasColor([x, y, w, h, rgb]) {
  if (iqtestPage.presents() === 0) return false;
  const data = iqtestPage.frameRegion(x, y, w, h);
  for (let i = 0; i < data.length; i += 4) {
    if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) return true;
  }
  return false;
}

// The picture's rectangle in the canvas (the 4:3 letterbox), and the page
// position and canvas device pixel of a picture pixel's centre.
async function pageCoordinates(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const wide = canvas.width * 3 > canvas.height * 4;
    const w = wide ? Math.floor(canvas.height * 4 / 3) : canvas.width;
    const h = wide ? canvas.height : Math.floor(canvas.width * 3 / 4);
    const rect = {x: Math.floor((canvas.width - w) / 2), y: Math.floor((canvas.height - h) / 2), w, h};
    const deviceX = rect.x + (px + 0.5) * rect.w / 640;
    const deviceY = rect.y + (py + 0.5) * rect.h / 350;
    return {
      x: box.left + deviceX * box.width / canvas.width,
      y: box.top + deviceY * box.height / canvas.height,
      deviceX: Math.floor(deviceX),
      deviceY: Math.floor(deviceY),
      rect,
      canvas: {width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height},
    };
  }, [x, y]);
}

// The colour of one device pixel of the visible canvas.
async function displayPixel(page, deviceX, deviceY) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('screen');
    return Array.from(canvas.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3));
  }, [deviceX, deviceY]);
}

// Checks that the picture fills a 4:3 rectangle centred in the canvas with
// black bars beside it: `inside` is a blue picture pixel.
async function checkLetterbox(page, inside) {
  const at = await pageCoordinates(page, ...inside);
  const {rect, canvas} = at;
  assert.ok(Math.abs(rect.w * 3 - rect.h * 4) <= 4, `4:3, got ${rect.w} x ${rect.h}`);
  assert.ok(rect.w === canvas.width || rect.h === canvas.height, 'the picture touches two edges');
  assert.deepEqual(await displayPixel(page, at.deviceX, at.deviceY), palette[kBlue], 'a picture pixel');
  if (rect.x > 1) {
    assert.deepEqual(await displayPixel(page, rect.x - 2, rect.y + 10), [0, 0, 0], 'the bar on the left');
  }
  if (rect.y > 1) {
    assert.deepEqual(await displayPixel(page, rect.x + 10, rect.y - 2), [0, 0, 0], 'the bar above');
  }
  return at;
}

// --- Following the program ------------------------------------------------------------

const kClockRegion = [250, 330, 64, 8];  // the clock that the answer selection draws

// Watches every present in the page: a question counts as waiting for its
// answer once its screen was seen without the clock (the wipe removed the
// previous question's) and then with it. `blinkAt`, when set, counts the
// changes of that pixel between light green and anything else: the passes
// of the blinking cursor frame.
async function installTracker(page) {
  await page.evaluate(([clock, green]) => {
    const isGreen = (p) => p[0] === green[0] && p[1] === green[1] && p[2] === green[2];
    const trace = {cleared: -1, ready: 0, blinkAt: null, blinkGreen: null, blinks: 0};
    window.iqtestTrace = trace;
    iqtestPage.onPresent = () => {
      const question = iqtestPage.questionNumber();
      const data = iqtestPage.frameRegion(...clock);
      let clockShown = false;
      for (let i = 0; i < data.length && !clockShown; i += 4) {
        clockShown = isGreen([data[i], data[i + 1], data[i + 2]]);
      }
      if (!clockShown) {
        trace.cleared = question;
      } else if (trace.cleared === question && question > 0) {
        trace.ready = question;
      }
      if (trace.blinkAt) {
        const green = isGreen(iqtestPage.framePixel(...trace.blinkAt));
        if (trace.blinkGreen !== null && green !== trace.blinkGreen) ++trace.blinks;
        trace.blinkGreen = green;
      }
    };
  }, [kClockRegion, palette[kLightGreen]]);
}

async function waitForQuestion(page, number) {
  await waitInPage(page, `question ${number} waiting for its answer`,
                   (n) => iqtestTrace.ready === n, number, 30_000);
  assert.equal(await page.evaluate(() => iqtestPage.questionNumber()), number);
}

// A pixel on the left edge of the cursor frame's inner rectangle around
// answer cell `cell` (1..8: two columns, rows of 83 pixels).
function cursorFramePoint(cell) {
  const column = (cell - 1) % 2, row = Math.floor((cell - 1) / 2);
  return [column === 0 ? 391 : 514, 40 + 83 * row];
}

// --- The runs ------------------------------------------------------------------------

const results = {passed: 0, failed: 0};

async function step(name, body) {
  try {
    await body();
    ++results.passed;
    console.log(`ok - ${name}`);
  } catch (error) {
    ++results.failed;
    console.log(`not ok - ${name}\n  ${String(error.message).split('\n').join('\n  ')}`);
    error.reported = true;
    throw error;
  }
}

// Opens the page in a new browser; `body(page, shot)` drives it. Requests to
// other hosts and uncaught page errors fail the run.
let failedShots = 0;
async function withPage(server, launchOptions, prepare, body) {
  const browser = await launchBrowser(launchOptions);
  const foreignRequests = [];
  const pageErrors = [];
  try {
    const page = await browser.context.newPage();
    page.setDefaultTimeout(20_000);
    page.on('request', (request) => {
      if (!request.url().startsWith(server.url) && !request.url().startsWith('data:')) {
        foreignRequests.push(request.url());
      }
    });
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await prepare(page);
    const shot = (name) => page.screenshot({path: join(outputDir, name)});
    try {
      await body(page, shot);
    } catch (error) {
      await shot(`failed-${++failedShots}.png`).catch(() => {});
      throw error;
    }
    await step('the page loaded nothing from elsewhere and raised no error', async () => {
      assert.deepEqual(foreignRequests, []);
      assert.deepEqual(pageErrors, []);
    });
  } finally {
    await browser.close();
  }
}

const kTitleFrame = [
  [1, 40, palette[kWhite]], [639, 40, palette[kWhite]], [1, 301, palette[kWhite]],
  [639, 301, palette[kWhite]], [10, 50, palette[kBlue]], [1, 1, palette[kBlue]],
];
const kAgeText = [450, 300, 40, 8, palette[kLightGreen]];  // "18.0" in light green

async function playOneRun(page, shot) {
  await step('the title screen shows its frame and blue fill', async () => {
    await waitInPage(page, 'the title frame', allPixelsAre, kTitleFrame);
    assert.deepEqual(await framePixel(page, 2, 41), palette[kBlue], 'inside the frame');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen',
                 'the canvas has the keyboard');
    await shot('1-title.png');
  });

  await step('the canvas shows the picture letterboxed at 4:3', async () => {
    const at = await checkLetterbox(page, [10, 50]);
    assert.equal(at.canvas.width, Math.round(at.canvas.cssWidth), 'backing size at ratio 1');
  });

  await installTracker(page);

  await step('ENTER leads through title and intro to the age entry', async () => {
    await page.keyboard.press('Enter');
    await waitInPage(page, 'the age entry', regionHasColor, kAgeText);
    await shot('2-age.png');
  });

  await step('ENTER accepts the age and the first question waits for its answer', async () => {
    await page.keyboard.press('Enter');
    await waitForQuestion(page, 1);
    await shot('3-question-1.png');
  });

  await step('arrow keys move the cursor frame and ENTER answers question 1', async () => {
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    await waitInPage(page, 'the cursor frame at cell 4', pixelIs,
                     [...cursorFramePoint(4), palette[kLightGreen]]);
    await page.keyboard.press('Enter');
    await waitForQuestion(page, 2);
  });

  await step('the keypad ENTER answers question 2', async () => {
    await page.keyboard.press('NumpadEnter');
    await waitForQuestion(page, 3);
  });

  const cell2 = [573, 44];  // inside answer cell 2
  await step('a tap answers question 3 where it touches', async () => {
    const target = await pageCoordinates(page, ...cell2);
    await page.touchscreen.tap(target.x, target.y);
    await waitForQuestion(page, 4);
    // The program's pointer now stands where the finger was: the arrow's
    // black edge and white inside from the tapped picture pixel on.
    await waitInPage(page, 'the pointer at the tap', allPixelsAre, [
      [cell2[0], cell2[1], palette[kBlack]], [cell2[0] + 1, cell2[1] + 2, palette[kWhite]],
      [cell2[0] + 1, cell2[1] + 8, palette[kWhite]], [cell2[0] + 5, cell2[1] + 8, palette[kWhite]],
      [cell2[0] + 9, cell2[1] + 9, palette[kBlack]],
    ]);
    await shot('4-question-4.png');
  });

  await step('the click that focuses the canvas is not an answer; the next click is', async () => {
    const target = await pageCoordinates(page, ...cell2);
    await page.focus('#fullscreen');
    await page.mouse.move(target.x, target.y);
    // The pointer stands in cell 2, so the cursor frame blinks there.
    await page.evaluate((point) => {
      iqtestTrace.blinkAt = point;
    }, cursorFramePoint(2));
    await waitInPage(page, 'the cursor frame blinking at cell 2', () => iqtestTrace.blinks >= 1);
    await page.mouse.down();
    await page.evaluate(() => {
      iqtestTrace.blinks = 0;
    });
    // Two blink passes with the button held: the program looked at it.
    await waitInPage(page, 'two blink passes', () => iqtestTrace.blinks >= 2);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas took focus');
    assert.equal(await page.evaluate(() => iqtestPage.questionNumber()), 4, 'still question 4');
    await page.mouse.up();
    await page.mouse.down();
    await waitForQuestion(page, 5);
    await page.mouse.up();
    await page.evaluate(() => {
      iqtestTrace.blinkAt = null;
    });
  });

  const kDialog = [215, 155, 211, 51];  // the quit dialog's box and a margin
  await step('ESC opens the quit dialog and N restores the screen', async () => {
    const before = await frameRegion(page, ...kDialog);
    await page.keyboard.press('Escape');
    await waitInPage(page, 'the quit dialog', pixelIs, [221, 161, palette[kLightRed]]);
    await shot('5-quit-dialog.png');
    await page.keyboard.press('n');
    await waitInPage(page, 'the screen under the dialog restored', ([region, expected]) => {
      const now = iqtestPage.frameRegion(...region);
      return now.every((v, i) => v === expected[i]);
    }, [kDialog, before]);
    assert.equal(await page.evaluate(() => iqtestPage.questionNumber()), 5, 'still question 5');
  });

  await step('the partial redraws of the canvas add up to the whole picture', async () => {
    assert.ok(await page.evaluate(() => iqtestPage.presents()) > 100, 'many presents so far');
    assert.equal(await page.evaluate(() => iqtestPage.redrawMismatch()), 0);
  });

  await step('Alt+Enter switches to full screen and back', async () => {
    await page.keyboard.press('Alt+Enter');
    await waitInPage(page, 'full screen', () => document.fullscreenElement?.id === 'stage');
    await page.keyboard.press('Alt+Enter');
    await waitInPage(page, 'the window again', () => document.fullscreenElement === null);
  });

  await step('ESC and A end the program with the end message', async () => {
    await page.keyboard.press('Escape');
    await waitInPage(page, 'the quit dialog', pixelIs, [221, 161, palette[kLightRed]]);
    await page.keyboard.press('a');
    await waitInPage(page, 'the end message', () => iqtestPage.ended !== null);
    const ended = await page.evaluate(() => iqtestPage.ended);
    assert.equal(ended.exitCode, 0);
    assert.equal(ended.failure, null);
    assert.equal(await page.locator('#ended-title').textContent(), 'Test byl ukončen.');
    assert.ok(await page.locator('#restart').isVisible(), 'the button "Spustit znovu"');
    assert.ok(await page.locator('#screen').isHidden(), 'the canvas gave way to the message');
    await shot('6-ended.png');
  });

  await step('the restart button starts the program again', async () => {
    await page.locator('#restart').click();
    await waitInPage(page, 'the title frame again', allPixelsAre, kTitleFrame);
    assert.equal(await page.evaluate(() => iqtestPage.ended), null);
  });
}

// The second run: a tall window at ratio 2, and no file 1.iqc (its name is
// changed in the module's list of packaged files).
async function hideFirstQuestion(page) {
  await page.route('**/iqtest.js', async (route) => {
    const response = await route.fetch();
    const text = await response.text();
    const renamed = text.replace('"filename":"/1.iqc"', '"filename":"/1.iqx"');
    assert.notEqual(renamed, text, 'the module lists /1.iqc');
    await route.fulfill({response, body: renamed});
  });
}

async function playErrorRun(page, shot) {
  await step('at ratio 2 the canvas has twice the pixels and bars above and below', async () => {
    await waitInPage(page, 'the title frame', allPixelsAre, kTitleFrame);
    const at = await checkLetterbox(page, [10, 50]);
    assert.equal(at.canvas.width, Math.round(at.canvas.cssWidth * 2), 'backing width');
    assert.equal(at.canvas.height, Math.round(at.canvas.cssHeight * 2), 'backing height');
    assert.ok(at.rect.y > 0 && at.rect.x === 0, 'a tall window letterboxes above and below');
    await shot('7-tall.png');
  });

  await step('a wider window moves the bars beside the picture', async () => {
    await page.setViewportSize({width: 900, height: 400});
    await waitInPage(page, 'the canvas resized', () => {
      const canvas = document.getElementById('screen');
      return canvas.width * 3 > canvas.height * 4;
    });
    // The next present draws the picture into the new letterbox.
    const presents = await page.evaluate(() => iqtestPage.presents());
    await waitInPage(page, 'a present after the resize', (n) => iqtestPage.presents() > n, presents);
    const at = await checkLetterbox(page, [10, 50]);
    assert.ok(at.rect.x > 0 && at.rect.y === 0, 'a wide window letterboxes left and right');
    // The title picture goes on drawing: partial redraws at the new size.
    await waitInPage(page, 'more presents', (n) => iqtestPage.presents() > n + 20, presents);
    assert.equal(await page.evaluate(() => iqtestPage.redrawMismatch()), 0, 'as a full redraw');
    await shot('8-wide.png');
  });

  await step('a missing question file ends with the run-time error on the page', async () => {
    await page.keyboard.press('Enter');
    await waitInPage(page, 'the age entry', regionHasColor, kAgeText);
    await page.keyboard.press('Enter');
    await waitInPage(page, 'the end message', () => iqtestPage.ended !== null);
    const ended = await page.evaluate(() => iqtestPage.ended);
    assert.equal(ended.exitCode, 2);
    assert.match(await page.locator('#ended-title').textContent(), /^Program skončil chybou/);
    const detail = page.locator('#ended-detail');
    assert.ok(await detail.isVisible(), 'the message is shown');
    assert.match(await detail.textContent(), /^Runtime error 002 at .+\.$/m);
    assert.ok(await page.locator('#restart').isVisible(), 'the button "Spustit znovu"');
    await shot('9-error.png');
  });
}

mkdirSync(outputDir, {recursive: true});
const server = await serveDirectory(buildDir);
try {
  await withPage(server, {hasTouch: true}, (page) => page.goto(server.url, {timeout: 30_000}),
                 playOneRun);
  await withPage(server, {viewport: {width: 600, height: 800}, deviceScaleFactor: 2},
                 async (page) => {
                   await hideFirstQuestion(page);
                   await page.goto(server.url, {timeout: 30_000});
                 },
                 playErrorRun);
} catch (error) {
  if (!error.reported) {
    ++results.failed;
    console.log(`not ok - the browser run\n  ${error.stack || error}`);
  }
} finally {
  await server.close();
}

console.log(`screenshots in ${outputDir}`);
console.log(`${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 && results.passed > 0 ? 0 : 1);
