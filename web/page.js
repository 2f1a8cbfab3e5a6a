// The page around the program: it sizes the canvas to the stage in device
// pixels, draws the frames the program presents (sharp: whole-factor
// enlargement without smoothing, then a light linear step to the final size;
// only the part that changed), hands keyboard, mouse and touch to the
// program, and shows the end message when the program returns.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const endBox = document.getElementById('ended');
  const endTitle = document.getElementById('ended-title');
  const endDetail = document.getElementById('ended-detail');
  const ctx = canvas.getContext('2d', {alpha: false});

  // The frame at its own size, and enlarged by whole factors.
  const frame = document.createElement('canvas');
  const frameCtx = frame.getContext('2d', {willReadFrequently: true});
  const prescaled = document.createElement('canvas');
  const prescaledCtx = prescaled.getContext('2d');

  const printed = [];     // what the program wrote to stdout and stderr
  let running = false;    // the module's functions may be called
  let ended = false;
  let swallowed = 0;      // mouse buttons of the click that focused the canvas
  let presents = 0;

  // Read-only view for tests and measurements; onPresent, when set, is
  // called after each frame is drawn.
  const view = {
    presents: () => presents,
    questionNumber: () => (running ? Module._iq_web_question_number() : 0),
    framePixel(x, y) {
      return Array.from(frameCtx.getImageData(x, y, 1, 1).data.slice(0, 3));
    },
    frameRegion(x, y, w, h) {
      return Array.from(frameCtx.getImageData(x, y, w, h).data);
    },
    ended: null,
    onPresent: null,
    // How many canvas pixels differ from a full redraw of the current frame
    // (0 when the partial updates added up to the whole picture).
    redrawMismatch() {
      if (shownLayout === '') return -1;
      const [w, h, x, y, rw, rh, pw, ph] = shownLayout.split(',').map(Number);
      const scratchPre = document.createElement('canvas');
      scratchPre.width = pw;
      scratchPre.height = ph;
      const preCtx = scratchPre.getContext('2d');
      preCtx.imageSmoothingEnabled = false;
      preCtx.drawImage(frame, 0, 0, w, h, 0, 0, pw, ph);
      const scratch = document.createElement('canvas');
      scratch.width = canvas.width;
      scratch.height = canvas.height;
      const scratchCtx = scratch.getContext('2d', {alpha: false, willReadFrequently: true});
      scratchCtx.fillStyle = '#000';
      scratchCtx.fillRect(0, 0, scratch.width, scratch.height);
      scratchCtx.imageSmoothingEnabled = pw !== rw || ph !== rh;
      scratchCtx.imageSmoothingQuality = 'low';
      scratchCtx.drawImage(scratchPre, x, y, rw, rh);
      const want = scratchCtx.getImageData(0, 0, scratch.width, scratch.height).data;
      const have = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      let differing = 0;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
          ++differing;
        }
      }
      return differing;
    },
  };
  window.iqtestPage = view;

  // What the canvas shows, to tell a partial update from one that must
  // redraw everything.
  let shownLayout = '';

  // Draws the damaged rectangle `damage` of the frame (picture pixels); the
  // rest of the canvas already shows the same frame. Each step is limited to
  // what the damage reaches, so the result equals a full redraw.
  function present(rgba, w, h, rect, pre, damage) {
    if (ended) return;
    const layoutKey = [w, h, rect.x, rect.y, rect.w, rect.h, pre.w, pre.h, canvas.width,
                       canvas.height].join(',');
    let d = damage;
    if (layoutKey !== shownLayout) {
      shownLayout = layoutKey;
      d = {x: 0, y: 0, w, h};
      if (frame.width !== w || frame.height !== h) {
        frame.width = w;
        frame.height = h;
      }
      if (prescaled.width !== pre.w || prescaled.height !== pre.h) {
        prescaled.width = pre.w;
        prescaled.height = pre.h;
      }
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, w * h * 4);
    frameCtx.putImageData(new ImageData(pixels, w, h), 0, 0, d.x, d.y, d.w, d.h);

    // Whole-factor enlargement without smoothing: exactly the damaged pixels.
    const fx = pre.w / w, fy = pre.h / h;
    prescaledCtx.imageSmoothingEnabled = false;
    prescaledCtx.drawImage(frame, d.x, d.y, d.w, d.h, d.x * fx, d.y * fy, d.w * fx, d.h * fy);

    // The last, smoothed step redraws the damaged rows, one picture pixel
    // further up and down, across the whole picture: a clip that cuts rows
    // short leaves Chromium's smoothing slightly off at its left and right
    // edges.
    const sy = rect.h / h;
    const y0 = Math.max(rect.y, Math.floor(rect.y + (d.y - 1) * sy));
    const y1 = Math.min(rect.y + rect.h, Math.ceil(rect.y + (d.y + d.h + 1) * sy));
    ctx.save();
    ctx.beginPath();
    ctx.rect(rect.x, y0, rect.w, y1 - y0);
    ctx.clip();
    ctx.imageSmoothingEnabled = pre.w !== rect.w || pre.h !== rect.h;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(prescaled, rect.x, rect.y, rect.w, rect.h);
    ctx.restore();
    ++presents;
    loading.hidden = true;
    if (view.onPresent) view.onPresent(presents);
  }

  function showEnd(exitCode, failure) {
    if (ended) return;
    ended = true;
    running = false;
    const output = printed.join('\n').trim();
    view.ended = {exitCode, failure: failure || null, output};
    canvas.hidden = true;
    loading.hidden = true;
    if (failure) {
      endTitle.textContent = 'Program skončil chybou.';
      endDetail.textContent = [failure, output].filter(Boolean).join('\n');
    } else if (exitCode === 0) {
      endTitle.textContent = 'Test byl ukončen.';
      endDetail.textContent = output;
    } else {
      endTitle.textContent = 'Program skončil chybou (kód ' + exitCode + ').';
      endDetail.textContent = output;
    }
    endDetail.hidden = endDetail.textContent === '';
    endBox.hidden = false;
    document.getElementById('restart').focus();
  }

  // --- Layout ------------------------------------------------------------

  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const w = Math.max(1, Math.round(box.width * dpr));
    const h = Math.max(1, Math.round(box.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;  // clears the canvas: the next present draws it all
      canvas.height = h;
      shownLayout = '';
    }
    if (running) Module._iq_web_layout(w, h);
  }

  new ResizeObserver(layout).observe(stage);
  window.addEventListener('resize', layout);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  }

  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('restart').addEventListener('click', () => location.reload());

  // --- Keyboard ------------------------------------------------------------

  document.addEventListener('keydown', (event) => {
    const action = iqKeys.translate(event);
    if (action && action.fullscreen) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (event.target !== canvas || !action) return;
    event.preventDefault();
    if (!running) return;
    if (action.extended) {
      Module._iq_web_extended_key(action.code);
    } else {
      Module._iq_web_key_byte(action.code);
    }
  });

  // --- Mouse and touch ---------------------------------------------------------

  function movePointer(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    const inside = Module._iq_web_pointer_move(x, y) !== 0;
    canvas.classList.toggle('over-picture', inside);
  }

  function mouseButtons(event) {
    swallowed &= event.buttons;  // a swallowed button, once released, counts again
    Module._iq_web_mouse_buttons(event.buttons & ~swallowed);
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (!running) return;
    if (event.pointerType === 'touch') {
      // A touch screen has no focus to gain: every tap is the person's.
      if (!event.isPrimary) return;
      canvas.focus();
      movePointer(event);
      Module._iq_web_touch(1);
      return;
    }
    canvas.setPointerCapture(event.pointerId);
    movePointer(event);
    if (document.activeElement !== canvas) {
      // The click that brings the keyboard to the program is not its own.
      canvas.focus();
      swallowed |= event.buttons;
    }
    mouseButtons(event);
  });

  canvas.addEventListener('pointermove', (event) => {
    if (!running || event.pointerType === 'touch') return;
    movePointer(event);
    mouseButtons(event);
  });

  function pointerEnd(event) {
    if (!running) return;
    if (event.pointerType === 'touch') {
      if (event.isPrimary) Module._iq_web_touch(0);
      return;
    }
    mouseButtons(event);
  }
  canvas.addEventListener('pointerup', pointerEnd);
  canvas.addEventListener('pointercancel', pointerEnd);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- The module --------------------------------------------------------------

  window.Module = {
    print(text) {
      printed.push(text);
      console.log(text);
    },
    printErr(text) {
      printed.push(text);
      console.warn(text);
    },
    onRuntimeInitialized() {
      running = true;
      layout();
    },
    onAbort(what) {
      showEnd(null, String(what));
    },
    iqtestPresent: present,
    iqtestEnded: (exitCode) => showEnd(exitCode, null),
  };

  window.addEventListener('error', (event) => {
    if (!running && !ended && /iqtest/.test(String(event.filename))) {
      showEnd(null, String(event.message));
    }
  });

  // The module's script, added here so that a failed load shows on the page.
  const script = document.createElement('script');
  script.src = 'iqtest.js';
  script.async = true;
  script.addEventListener('error', () => showEnd(null, 'Soubor iqtest.js se nepodařilo načíst.'));
  document.body.appendChild(script);

  canvas.focus();
  layout();
})();
