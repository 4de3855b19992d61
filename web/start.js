// Starts the calculator in the page that already shows its window.
//
// The page holds the window as markup, with the price for the stored
// choices and every control disabled, so that it reads right before any
// script runs and with script off. Here the controls are enabled at once,
// so that a visitor can choose while the program loads (it takes over the
// window as it finds it), then the WebAssembly is compiled as it downloads
// and the program started once it and the font are there.
//
// Anything that keeps the program from running (no WebAssembly, its files
// missing or damaged, a page opened from disk) ends in the page's fallback:
// the window back at its stored choices and price, disabled, a notice
// pointing to the price table, and the table open. <html data-calculator>
// says where the page is: loading, ready or failed.
(function () {
  'use strict';

  var root = document.documentElement;
  var wasmUrl = document.currentScript.getAttribute('data-wasm');
  var controls = document.querySelectorAll('.form input');

  function setDisabled(disabled) {
    Array.prototype.forEach.call(controls, function (control) {
      control.disabled = disabled;
    });
  }

  function fail() {
    if (root.getAttribute('data-calculator') === 'failed') {
      return;
    }
    root.setAttribute('data-calculator', 'failed');
    Array.prototype.forEach.call(controls, function (control) {
      control.checked = control.defaultChecked;
      control.value = control.defaultValue;
    });
    setDisabled(true);
    document.getElementById('calculator-failed').hidden = false;
    document.getElementById('prices').open = true;
  }

  // The framed window and the page's margins must fit across the page: its
  // width less a scroll bar where the browser shows one.
  function fitWindow() {
    var needed = 317 + 2 + 16;
    root.style.setProperty('--fit', String(Math.min(1, root.clientWidth / needed)));
  }
  fitWindow();
  addEventListener('resize', fitWindow);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
      typeof window.fetch !== 'function' || typeof createPosterCalculator !== 'function') {
    fail();
    return;
  }
  setDisabled(false);

  // Compiled while it downloads where the server names its type; a server
  // that sends it as anything else gets it compiled from the bytes.
  var compiled = fetch(wasmUrl).then(function (response) {
    if (!response.ok) {
      throw new Error(wasmUrl + ': ' + response.status);
    }
    var type = response.headers.get('Content-Type') || '';
    if (/^application\/wasm\b/.test(type) && WebAssembly.compileStreaming) {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then(function (bytes) {
      return WebAssembly.compile(bytes);
    });
  });
  // The program measures its captions: in the page's font, not a fallback.
  var fontReady = document.fonts ? document.fonts.load('11px "Tahoma"').catch(function () {})
                                 : Promise.resolve();

  Promise.all([compiled, fontReady]).then(function (ready) {
    var module = ready[0];
    return createPosterCalculator({
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(module, imports).then(function (instance) {
          done(instance, module);
        }, fail);
        return {};
      },
      onAbort: fail,
    });
  }).then(function () {
    if (root.getAttribute('data-calculator') === 'loading') {
      root.setAttribute('data-calculator', 'ready');
    }
  }, fail);
})();
