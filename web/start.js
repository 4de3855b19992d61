// Starts the calculator in the page that already shows its window.
//
// The page holds the window as markup, with the price for the stored
// choices and every control disabled, so that it reads right before any
// script runs and with script off. This script starts compiling the
// WebAssembly at once (as it downloads, where the server names its type;
// the page has asked for it already), and once the page is parsed and the
// program's own script has run enables the controls, so that a visitor can
// choose while the program loads (it takes over the window as it finds it),
// then starts the program when both the module and the font are there. It
// works loaded `defer` or `async`; measured, `async` gained nothing.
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
  var canRun = typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function' &&
      typeof window.fetch === 'function' && typeof Promise === 'function';

  // Compiled while it downloads where the server names its type; a server
  // that sends it as anything else gets it compiled from the bytes.
  function compile() {
    return fetch(wasmUrl).then(function (response) {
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
  }
  var compiled = canRun ? compile() : null;
  if (compiled) {
    // Its failure is handled once the page is parsed, not reported before.
    compiled.catch(function () {});
  }

  function start() {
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

    // The framed window and the page's margins must fit across the page:
    // its width less a scroll bar where the browser shows one. On a screen
    // wide enough with any scroll bar, nothing needs measuring (which would
    // lay the page out before its program has changed it).
    function fitWindow() {
      var needed = 317 + 2 + 16;
      var room = innerWidth >= needed + 24 ? needed : root.clientWidth;
      root.style.setProperty('--fit', String(Math.min(1, room / needed)));
    }
    fitWindow();
    addEventListener('resize', fitWindow);

    if (!compiled || typeof createPosterCalculator !== 'function') {
      fail();
      return;
    }
    setDisabled(false);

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
  }

  // Once the page is parsed and its deferred scripts (the program's) have
  // run: DOMContentLoaded, unless that has been already.
  var started = false;
  function startOnce() {
    if (!started) {
      started = true;
      start();
    }
  }
  var navigation = performance.getEntriesByType ? performance.getEntriesByType('navigation')[0]
                                                : null;
  if (document.readyState !== 'loading' && navigation &&
      navigation.domContentLoadedEventStart > 0) {
    startOnce();
  } else {
    document.addEventListener('DOMContentLoaded', startOnce);
    addEventListener('load', startOnce);
  }
})();
