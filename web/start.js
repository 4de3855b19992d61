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
  // The page's style sheet shows the failure notice on its own when this
  // mark never comes: the loader missing or refused.
  root.setAttribute('data-loader', 'started');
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
    priceUntilReady();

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
        showPriceInView();
        keepForOffline();
      }
    }, fail);
  }

  // Once the calculator runs, its service worker (sw.js, beside the page)
  // stores this build for the next visit, with or without a network; not
  // before, so that the start has the network and the main thread to
  // itself. A server without the worker costs only the failed request.
  function keepForOffline() {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    }
  }

  // While the program loads, the controls already answer: a choice then
  // shows its price at once, read from the page's own price table (the
  // material's row, the format's column, both found by their captions).
  // The program, once it runs, takes the window over as it finds it and
  // prices it itself.
  function priceUntilReady() {
    var form = document.querySelector('.form');
    var box = document.getElementById('edit1');
    var table = document.querySelector('#prices table');
    if (!form || !box || !table) {
      return;
    }
    var text = function (element) {
      return element.textContent.replace(/\s+/g, ' ').trim();
    };
    var formats = Array.prototype.map.call(table.querySelectorAll('thead th'), text);
    form.addEventListener('change', function () {
      if (root.getAttribute('data-calculator') !== 'loading') {
        return;
      }
      var chosen = Array.prototype.map.call(form.querySelectorAll('input[type=radio]:checked'),
          function (input) {
            return text(input.closest('label'));
          });
      Array.prototype.forEach.call(table.querySelectorAll('tbody tr'), function (row) {
        if (chosen.indexOf(text(row.querySelector('th'))) < 0) {
          return;
        }
        Array.prototype.forEach.call(row.querySelectorAll('td'), function (cell, i) {
          if (chosen.indexOf(formats[i + 1]) >= 0) {
            box.value = text(cell);
          }
        });
      });
    });
  }

  // Where the window is taller than the screen (a phone, a large font),
  // the bar at the screen's foot repeats the price while the price box's
  // own place is below the fold: a tap on an item then shows its price
  // without scrolling. The box itself never moves. The program sets the
  // box's value without an event, so the bar reads it after each input
  // the window handles.
  function showPriceInView() {
    var bar = document.getElementById('price-bar');
    var value = document.getElementById('price-bar-value');
    var box = document.getElementById('edit1');
    if (!bar || !box) {
      return;
    }
    // The bar shows while any of the box is below the line where the bar
    // begins, and never once the box has passed above the screen's top.
    // Read on scrolling and resizing, once a frame (an intersection
    // observer says nothing when the box jumps from below the screen to
    // above it, as a scroll to the table does).
    function update() {
      if (value.textContent !== box.value) {
        value.textContent = box.value;
      }
      var below = box.getBoundingClientRect().bottom > innerHeight - 48;
      bar.hidden = !below || root.getAttribute('data-calculator') !== 'ready';
    }
    var pending = false;
    function updateSoon() {
      if (!pending) {
        pending = true;
        requestAnimationFrame(function () {
          pending = false;
          update();
        });
      }
    }
    addEventListener('scroll', updateSoon, { passive: true });
    addEventListener('resize', updateSoon);
    // After the window has handled the input and set its price.
    ['click', 'change', 'keyup', 'pointerup'].forEach(function (type) {
      document.addEventListener(type, function () {
        setTimeout(update, 0);
      });
    });
    update();
  }

  // In a shop's frame, the page tells the frame's page its height each time
  // it changes (the layout switching between the designed window and the
  // touch one, the table opened or closed, another font size), so that the
  // frame can be as tall as the page and never scroll inside: the message
  // {type: 'poster-calculator:size', height: N}, N in CSS pixels, to the
  // parent's origin only, which no other page can read. That origin is the
  // one the browser says framed us (Firefox has no ancestorOrigins; its
  // referrer is the parent's origin at least, unless the parent sends none,
  // and then nothing is posted). The server's frame-ancestors has already
  // decided which sites may frame the page at all.
  function reportSizeToParent() {
    if (window.parent === window || typeof ResizeObserver !== 'function') {
      return;
    }
    var origin = null;
    if (location.ancestorOrigins && location.ancestorOrigins.length > 0) {
      origin = location.ancestorOrigins[0];
    } else if (document.referrer) {
      try {
        origin = new URL(document.referrer).origin;
      } catch (error) {
        origin = null;
      }
    }
    if (!origin || origin === 'null') {
      return;
    }
    var sent = 0;
    // The body holds the whole page and nothing stretches it to the frame,
    // so its box is the content's height whatever the frame's.
    new ResizeObserver(function () {
      var height = Math.ceil(document.body.getBoundingClientRect().height);
      if (height !== sent) {
        sent = height;
        window.parent.postMessage({ type: 'poster-calculator:size', height: height }, origin);
      }
    }).observe(document.body);
  }

  // Once the page is parsed and its deferred scripts (the program's) have
  // run: DOMContentLoaded, unless that has been already.
  var started = false;
  function startOnce() {
    if (!started) {
      started = true;
      reportSizeToParent();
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
