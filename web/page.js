// The page around the program: it sizes the canvas to the stage in device
// pixels, puts the frames the program presents into it (scaled sharp by the
// program's host, as in the desktop window; only the part that changed),
// hands keyboard, mouse and touch to the program, and shows the end message
// when the program returns.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const endBox = document.getElementById('ended');
  const endTitle = document.getElementById('ended-title');
  const endDetail = document.getElementById('ended-detail');
  const ctx = canvas.getContext('2d', {alpha: false});

  // The picture at its own size, for the read-only view below.
  const frame = document.createElement('canvas');
  const frameCtx = frame.getContext('2d', {willReadFrequently: true});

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
    // How many canvas pixels differ from the last picture scaled whole
    // (0 when the partial updates added up to the whole canvas).
    redrawMismatch() {
      const address = running ? Module._iq_web_scaled_whole() : 0;
      if (!address) return -1;
      const want = HEAPU8.subarray(address, address + canvas.width * canvas.height * 4);
      const have = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      let differing = 0;
      for (let i = 0; i < have.length; i += 4) {
        if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
          ++differing;
        }
      }
      return differing;
    },
  };
  window.iqtestPage = view;

  // Puts the changed rectangles into the picture (`picture`, w x h, changed
  // at `pictureRect`) and into the canvas (`scaled`, the whole canvas of
  // canvasW x canvasH, changed at `canvasRect`).
  function present(picture, w, h, pictureRect, scaled, canvasW, canvasH, canvasRect) {
    if (ended) return;
    if (frame.width !== w || frame.height !== h) {
      frame.width = w;
      frame.height = h;
    }
    const p = pictureRect;
    frameCtx.putImageData(new ImageData(new Uint8ClampedArray(picture.buffer, picture.byteOffset,
                                                              w * h * 4), w, h),
                          0, 0, p.x, p.y, p.w, p.h);
    // After a resize the program sends the whole canvas with its next frame.
    if (canvas.width === canvasW && canvas.height === canvasH) {
      const c = canvasRect;
      ctx.putImageData(new ImageData(new Uint8ClampedArray(scaled.buffer, scaled.byteOffset,
                                                           canvasW * canvasH * 4),
                                     canvasW, canvasH),
                       0, 0, c.x, c.y, c.w, c.h);
    }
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
