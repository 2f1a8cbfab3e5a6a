// End-to-end test of the web build in the system's Chromium, the page served
// with its precompressed files. A desktop run plays the title screen, ENTER
// through title, intro and age, answers by keys and by a click (after the
// click that only focuses the canvas), gives the keys back to the program
// after a click on the bar, keeps the page on a reload during the questions,
// declines the quit dialog (screen restored) and confirms it (the end
// message), and answers it again with the keys of a Cyrillic layout. A phone
// run, touch only, reloads offline from the service worker and takes the
// whole test by the page's buttons and taps on the picture, from the title
// to the menu's second item. A third run, at devicePixelRatio 2 in a tall
// window, checks the canvas's backing size and letterbox, follows a resize,
// and meets a missing question file (the run-time error on the page).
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
const kTestTimeoutMs = 480_000;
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

// Opens the page in a new browser; `body(page, shot, context)` drives it. Requests to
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
      await body(page, shot, browser.context);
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
const kDialog = [215, 155, 211, 51];  // the quit dialog's box and a margin
const kDialogLit = [221, 161, palette[kLightRed]];  // its outer frame

// The program's arrow with its tip at picture pixel (x, y): black edge,
// white inside.
function arrowAt(x, y) {
  return [
    [x, y, palette[kBlack]], [x + 1, y + 2, palette[kWhite]], [x + 1, y + 8, palette[kWhite]],
    [x + 5, y + 8, palette[kWhite]], [x + 9, y + 9, palette[kBlack]],
  ];
}
const arrowShownAt = (page, x, y) => page.evaluate(allPixelsAre, arrowAt(x, y));

// What the page says to assistive technology, and which screen is up.
const spoken = (page) => page.locator('#words').textContent();
const screenNow = (page) => page.evaluate(() => iqtestPage.screen());
async function waitForScreen(page, kind) {
  await waitInPage(page, `the screen "${kind}"`, (k) => iqtestPage.screen() === k, kind);
}
async function waitForWords(page, pattern) {
  await waitInPage(page, `the words ${pattern}`,
                   (source) => new RegExp(source).test(document.getElementById('words').textContent),
                   pattern.source);
}

// The page's touch buttons now: their labels, and a tap on one.
const buttonLabels = (page) =>
  page.evaluate(() => [...document.querySelectorAll('#buttons button')].map((b) => b.textContent));
async function tapButton(page, label) {
  const button = page.locator('#buttons button', {hasText: label});
  await waitInPage(page, `the button "${label}" enabled`,
                   (l) => [...document.querySelectorAll('#buttons button')]
                       .some((b) => b.textContent === l && !b.disabled), label);
  await button.tap();
}

// A key of a layout without Latin letters, as the browser reports it.
async function layoutKey(page, key, code, virtualKey) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent',
                 {type: 'keyDown', key, code, text: key, unmodifiedText: key,
                  windowsVirtualKeyCode: virtualKey});
  await cdp.send('Input.dispatchKeyEvent',
                 {type: 'keyUp', key, code, windowsVirtualKeyCode: virtualKey});
  await cdp.detach();
}

async function blinkPasses(page, cell, passes) {
  await page.evaluate((point) => {
    iqtestTrace.blinkAt = point;
    iqtestTrace.blinkGreen = null;
    iqtestTrace.blinks = 0;
  }, cursorFramePoint(cell));
  await waitInPage(page, `${passes} blink passes at cell ${cell}`, (n) => iqtestTrace.blinks >= n,
                   passes);
  await page.evaluate(() => {
    iqtestTrace.blinkAt = null;
  });
}

// The desktop run: keyboard and mouse.
async function playDesktopRun(page, shot) {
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

  await step('without touch the page shows the key hint and no buttons', async () => {
    assert.ok(await page.locator('#bar .hint').isVisible(), 'the hint');
    assert.ok(await page.locator('#touch').isHidden(), 'no touch buttons');
    assert.match(await spoken(page), /^IQ test, úvodní obrazovka\./);
  });

  await installTracker(page);

  await step('ENTER leads through title and intro to the age entry, which says the age', async () => {
    await page.keyboard.press('Enter');
    await waitInPage(page, 'the age entry', regionHasColor, kAgeText);
    await shot('2-age.png');
    await page.keyboard.press('ArrowUp');
    await waitForWords(page, /Věk: 19\.0 let\.$/);
    await page.keyboard.press('ArrowDown');
    await waitForWords(page, /^Zadejte svůj věk .* Věk: 18\.0 let\.$/);
  });

  await step('ENTER accepts the age and the first question waits for its answer', async () => {
    await page.keyboard.press('Enter');
    await waitForQuestion(page, 1);
    await shot('3-question-1.png');
    assert.match(await spoken(page), /^Otázka 1 ze 60\. Vybrána odpověď 1 (ze 6|z 8)\.$/);
    // No mouse has moved: the program's arrow is not drawn, also not where
    // the driver keeps it (the screen's centre).
    assert.equal(await arrowShownAt(page, 320, 175), false, 'no arrow at the centre');
  });

  await step('arrow keys move the cursor frame and ENTER answers question 1', async () => {
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    await waitInPage(page, 'the cursor frame at cell 4', pixelIs,
                     [...cursorFramePoint(4), palette[kLightGreen]]);
    await waitForWords(page, /^Otázka 1 ze 60\. Vybrána odpověď 4 /);
    await page.keyboard.press('Enter');
    await waitForQuestion(page, 2);
  });

  await step('the keypad ENTER answers question 2', async () => {
    await page.keyboard.press('NumpadEnter');
    await waitForQuestion(page, 3);
  });

  await step('keys reach the program from a button; after a click on the bar ENTER too',
             async () => {
    await page.focus('#fullscreen');
    await waitInPage(page, 'the sign that the keys are away',
                     () => !document.getElementById('keys-away').hidden);
    await shot('4-keys-away.png');
    // Keys other than ENTER and Space still reach the program.
    await page.keyboard.press('ArrowDown');
    await waitForWords(page, /^Otázka 3 ze 60\. Vybrána odpověď 3 /);
    await page.click('#bar .hint');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas');
    assert.ok(await page.locator('#keys-away').isHidden(), 'the sign is gone');
    await page.keyboard.press('Enter');
    await waitForQuestion(page, 4);
  });

  const cell2 = [573, 44];  // inside answer cell 2
  await step('the click that focuses the canvas is not an answer; the next click is', async () => {
    const target = await pageCoordinates(page, ...cell2);
    await page.focus('#fullscreen');
    await page.mouse.move(target.x, target.y);
    // The mouse has moved: the program's arrow stands where it is.
    await waitInPage(page, 'the arrow at the mouse', allPixelsAre, arrowAt(...cell2));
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

  await step('a reload during the questions asks first, and staying keeps the test', async () => {
    const dialog = new Promise((resolveDialog, reject) => {
      page.once('dialog', resolveDialog);
      setTimeout(() => reject(new Error('no dialog before the reload')), 10_000).unref();
    });
    // The dialog holds the page until it is answered.
    const reloading = page.evaluate(() => {
      location.reload();
    });
    const asked = await dialog;
    assert.equal(asked.type(), 'beforeunload');
    await asked.dismiss();
    await reloading;
    const presents = await page.evaluate(() => iqtestPage.presents());
    await waitInPage(page, 'the program drawing on', (n) => iqtestPage.presents() > n + 5, presents);
    assert.equal(await page.evaluate(() => iqtestPage.questionNumber()), 5, 'still question 5');
  });

  await step('ESC opens the quit dialog and N restores the screen', async () => {
    const before = await frameRegion(page, ...kDialog);
    await page.keyboard.press('Escape');
    await waitInPage(page, 'the quit dialog', pixelIs, kDialogLit);
    await waitForWords(page, /^Opravdu skončit\?/);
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
    const size = await page.evaluate(() => [innerWidth, innerHeight]);
    await page.keyboard.press('Alt+Enter');
    await waitInPage(page, 'full screen', () => document.fullscreenElement?.id === 'stage');
    await page.keyboard.press('Alt+Enter');
    await waitInPage(page, 'the window again', () => document.fullscreenElement === null);
    // The browser finishes leaving full screen after the element is gone; an ESC
    // pressed before the window has its size back may still go to the browser.
    await waitInPage(page, 'the window its size again',
                     ([w, h]) => innerWidth === w && innerHeight === h, size);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  });

  await step('ESC and A end the program with the end message', async () => {
    await page.keyboard.press('Escape');
    await waitInPage(page, 'the quit dialog', pixelIs, kDialogLit);
    await page.keyboard.press('a');
    await waitInPage(page, 'the end message', () => iqtestPage.ended !== null);
    const ended = await page.evaluate(() => iqtestPage.ended);
    assert.equal(ended.exitCode, 0);
    assert.equal(ended.failure, null);
    assert.equal(await page.locator('#ended-title').textContent(), 'Test byl ukončen.');
    assert.ok(await page.locator('#ended-result').isHidden(), 'no result before the results');
    assert.ok(await page.locator('#restart').isVisible(), 'the button "Spustit znovu"');
    assert.ok(await page.locator('#screen').isHidden(), 'the canvas gave way to the message');
    assert.ok(await page.locator('#bar .hint').isHidden(), 'no key hint after the end');
    await shot('6-ended.png');
  });

  await step('the restart button starts the program again', async () => {
    await page.locator('#restart').click();
    await waitInPage(page, 'the title frame again', allPixelsAre, kTitleFrame);
    assert.equal(await page.evaluate(() => iqtestPage.ended), null);
  });

  await step('with a Cyrillic layout the keys at N and A answer the quit dialog', async () => {
    await waitForScreen(page, 'title');
    await page.keyboard.press('Escape');
    await waitInPage(page, 'the quit dialog', pixelIs, kDialogLit);
    await layoutKey(page, 'т', 'KeyN', 78);
    await waitForScreen(page, 'title');
    await page.keyboard.press('Escape');
    await waitInPage(page, 'the quit dialog', pixelIs, kDialogLit);
    await layoutKey(page, 'ф', 'KeyA', 65);
    await waitInPage(page, 'the end message', () => iqtestPage.ended !== null);
    assert.equal(await page.evaluate(() => iqtestPage.ended.exitCode), 0);
  });
}

// The cells a touch-only person answers with, one after another.
const kCellCentres = [[450, 44], [573, 44], [450, 127], [573, 127], [450, 210], [573, 210]];

// The phone run: touch only, in portrait, offline after the first load.
async function playPhoneRun(page, shot, context, server) {
  await step('the phone page reloads offline from its service worker', async () => {
    await waitInPage(page, 'the title frame', allPixelsAre, kTitleFrame);
    await waitInPage(page, 'the service worker in control',
                     () => navigator.serviceWorker.controller !== null, undefined, 30_000);
    const asked = server.requests.length;
    await context.setOffline(true);
    await page.reload();
    await waitInPage(page, 'the title frame offline', allPixelsAre, kTitleFrame);
    assert.equal(server.requests.length, asked, 'nothing reached the server');
    for (const file of ['/iqtest.js', '/iqtest.wasm', '/iqtest.data']) {
      assert.ok(server.gzipped.includes(file), `${file} came gzipped`);
    }
  });

  await step('in portrait the picture takes the full width, with the buttons below', async () => {
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const buttons = document.getElementById('buttons').getBoundingClientRect();
      return {width: canvas.width, height: canvas.height, bottom: canvas.bottom,
              buttonsTop: buttons.top, viewport: innerWidth};
    });
    assert.equal(layout.width, layout.viewport, 'the full width');
    assert.ok(Math.abs(layout.height - layout.width * 3 / 4) <= 1, `4:3, got ${layout.height}`);
    assert.ok(layout.buttonsTop >= layout.bottom, 'the buttons below the picture');
    assert.ok(await page.locator('#turn').isVisible(), 'the hint to turn the phone');
    assert.ok(await page.locator('#bar .hint').isHidden(), 'no key hint on a touch screen');
    assert.deepEqual(await buttonLabels(page), ['Pokračovat']);
    // Pinch zoom: the viewport allows it, and only the canvas keeps touches.
    assert.doesNotMatch(await page.locator('meta[name=viewport]').getAttribute('content'),
                        /user-scalable|maximum-scale/);
    const touchAction = await page.evaluate(() => ['screen', 'touch', 'bar'].map(
        (id) => getComputedStyle(document.getElementById(id)).touchAction));
    assert.deepEqual(touchAction, ['none', 'auto', 'auto']);
  });

  await installTracker(page);

  await step('the title\'s button leads to the age entry, whose buttons set the age', async () => {
    await tapButton(page, 'Pokračovat');
    await waitForScreen(page, 'age');
    assert.deepEqual(await buttonLabels(page), ['▲', '▼', 'OK']);
    await waitForWords(page, /Věk: 18\.0 let\.$/);
    // The picture of the README's web section.
    await page.screenshot({path: join(outputDir, 'web-phone.png'), scale: 'css'});
    for (const [label, age] of [['▲', '19.0'], ['▲', '20.0'], ['▼', '19.0']]) {
      await tapButton(page, label);
      await waitForWords(page, new RegExp(`Věk: ${age.replace('.', '\\.')} let\\.$`));
    }
    await shot('phone-age.png');
    await tapButton(page, 'OK');
    await waitForQuestion(page, 1);
    assert.deepEqual(await buttonLabels(page), ['Ukončit']);
  });

  const tapPicture = async (x, y) => {
    const at = await pageCoordinates(page, x, y);
    await page.touchscreen.tap(at.x, at.y);
  };

  await step('a tap outside the candidates answers nothing', async () => {
    for (const [x, y] of [[100, 100], [511, 44], [450, 86], [320, 345]]) await tapPicture(x, y);
    await blinkPasses(page, 1, 3);
    assert.equal(await page.evaluate(() => iqtestPage.questionNumber()), 1, 'still question 1');
    assert.match(await spoken(page), /Vybrána odpověď 1 /);
  });

  await step('sixty answers by taps; the next question starts on cell 1, with no arrow', async () => {
    for (let q = 1; q <= 60; ++q) {
      const cell = kCellCentres[(q - 1) % kCellCentres.length];
      if (q > 1) await waitForQuestion(page, q);
      if (q === 2) {
        // The last tap was on cell 2: the frame stays on cell 1, and the
        // program draws no arrow where the finger was.
        await blinkPasses(page, 1, 3);
        assert.match(await spoken(page), /^Otázka 2 ze 60\. Vybrána odpověď 1 /);
        assert.equal(await arrowShownAt(page, ...kCellCentres[1]), false, 'no arrow');
        await shot('phone-question-2.png');
      }
      if (q === 10) {
        await tapButton(page, 'Ukončit');
        await waitForScreen(page, 'quit');
        assert.deepEqual(await buttonLabels(page), ['Ano', 'Ne']);
        assert.match(await spoken(page), /^Opravdu skončit\?/);
        await tapButton(page, 'Ne');
        await waitForScreen(page, 'question');
        assert.equal(await page.evaluate(() => iqtestPage.questionNumber()), 10, 'still 10');
      }
      await tapPicture(...cell);
    }
  });

  await step('on its side the phone shows the buttons beside the picture', async () => {
    await waitForScreen(page, 'summary');
    await page.setViewportSize({width: 844, height: 390});
    await waitInPage(page, 'the buttons beside the picture', () => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const buttons = document.getElementById('buttons').getBoundingClientRect();
      return buttons.left >= canvas.right && canvas.height === innerHeight;
    });
    assert.ok(await page.locator('#turn').isHidden(), 'no hint to turn the phone');
    await shot('phone-landscape.png');
    await page.setViewportSize({width: 390, height: 844});
  });

  let result = '';
  await step('the results say IQ and category; a button and a tap lead on', async () => {
    await waitForScreen(page, 'summary');
    assert.deepEqual(await buttonLabels(page), ['Pokračovat']);
    await waitForWords(page, /^Výsledek\. Chyby: \d+, správné odpovědi: \d+\. Věk: 19\.0 let\. Inteligenční kvocient \(IQ\): \d+\.$/);
    await tapButton(page, 'Pokračovat');
    await waitForScreen(page, 'categories');
    await waitForWords(page, /^Kategorie podle IQ \d+: [IVX]+\.: .+ \(\d+\.\d % výskytu\)\.$/);
    await shot('phone-categories.png');
    await tapPicture(320, 100);  // a tap on the picture is ENTER here
    await waitForScreen(page, 'menu');
    assert.deepEqual(await buttonLabels(page), ['Znovu test', 'Ukončení práce s programem']);
    await waitForWords(page, /Vybrána položka 1\.$/);
    result = await page.evaluate(() => iqtestPage.result());
    assert.match(result, /^IQ \d+, kategorie [IVX]+\.: .+ Správné odpovědi: \d+ ze 60\. Věk: 19\.0 let\.$/);
  });

  await step('a tap on the menu\'s second item ends; the end page repeats the result', async () => {
    await tapPicture(300, 148);
    await waitInPage(page, 'the end message', () => iqtestPage.ended !== null);
    assert.equal(await page.evaluate(() => iqtestPage.ended.exitCode), 0);
    assert.equal(await page.locator('#ended-result').textContent(), 'Váš výsledek: ' + result);
    assert.deepEqual(await buttonLabels(page), []);
    assert.ok(await page.locator('#turn').isHidden(), 'no hint to turn the phone');
    assert.match(await spoken(page), /^Test byl ukončen\. Váš výsledek: IQ/);
    await shot('phone-ended.png');
  });
}

// The third run: a tall window at ratio 2, and no file 1.iqc (its name is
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
  const open = (page) => page.goto(server.url, {timeout: 30_000});
  await withPage(server, {}, open, playDesktopRun);
  // A phone held upright (390 x 844 points at ratio 3), touch only.
  await withPage(server,
                 {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true,
                  hasTouch: true},
                 open, (page, shot, context) => playPhoneRun(page, shot, context, server));
  // A window taller than 4:3 though wider than high (not a portrait page).
  await withPage(server,
                 {viewport: {width: 700, height: 680}, deviceScaleFactor: 2,
                  serviceWorkers: 'block'},
                 async (page) => {
                   await hideFirstQuestion(page);
                   await open(page);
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
