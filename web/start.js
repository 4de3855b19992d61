// Starts the calculator in the page that already shows its window.
//
// The page holds the window as markup, with the price for the stored
// choices and every control disabled, so that it reads right before any
// script runs and with script off. This script starts compiling the
// WebAssembly at once (as it downloads, where the server names its type;
// the page has asked for it already), and once the page is parsed and the
// program's own script has run enables the controls, so that a visitor can
// choose while the program loads (it takes over the window as it finds it),
// then starts the program when both the module and the font are there,
// after the page has drawn its controls answering. The start is a series
// of short tasks rather than one long one, so that a slow phone goes on
// drawing and taking input meanwhile: instantiating, the runtime, and main
// itself in slices where the browser can suspend WebAssembly. It works
// loaded `defer` or `async`; measured, `async` was slower to let the
// visitor choose (Chromium may hold an async script back until the page
// has painted).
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
    // wide enough with any scroll bar, nothing needs measuring: a media
    // query says so without laying the page out (reading innerWidth would,
    // here in the middle of the start). The property is written only when
    // it changes, since a custom property set on the root has the style of
    // the whole page worked out again.
    var needed = 317 + 2 + 16;
    var wide = window.matchMedia ? matchMedia('(min-width: ' + (needed + 24) + 'px)') : null;
    var fit = 1;
    function fitWindow() {
      var room = wide && wide.matches ? needed : Math.min(needed, root.clientWidth);
      if (room / needed !== fit) {
        fit = room / needed;
        root.style.setProperty('--fit', String(fit));
      }
    }
    fitWindow();
    addEventListener('resize', fitWindow);

    if (!compiled || typeof createPosterCalculator !== 'function') {
      fail();
      return;
    }
    setDisabled(false);
    var price = priceUntilReady();

    // The program measures its captions: in the page's font, not a fallback.
    var fontReady = document.fonts ? document.fonts.load('11px "Tahoma"').catch(function () {})
                                   : Promise.resolve();

    // The start in steps, each a task of its own, so that the page goes on
    // answering: instantiating the module; the program's runtime and its
    // registrations; then its main, which takes the window over, itself
    // in slices where the browser can suspend WebAssembly (sliced below).
    // Until main has run, the controls price from the page's table.
    var slices = null;
    Promise.all([compiled, fontReady, afterNextFrame()]).then(function (ready) {
      var module = ready[0];
      return createPosterCalculator({
        noInitialRun: true,
        instantiateWasm: function (imports, done) {
          slices = sliced(imports, module);
          WebAssembly.instantiate(module, imports).then(function (instance) {
            return later(function () {
              if (slices) {
                slices.instance = instance;
              }
              done(instance, module);
            });
          }).catch(fail);
          return {};
        },
        onAbort: fail,
      });
    }).then(function (program) {
      return later(warmTextMeasuring).then(function () {
        return program;
      });
    }).then(function (program) {
      return later(function () {
        var held = holdInput(price);
        return Promise.resolve(slices ? slices.main(slices.instance) : program._main(0, 0))
          .then(held.release, function (error) {
            held.release();
            throw error;
          }).then(function () {
            return held;
          });
      });
    }).then(function (held) {
      if (root.getAttribute('data-calculator') === 'loading') {
        root.setAttribute('data-calculator', 'ready');
        root.removeAttribute('data-held');
        catchUp(held);
        // After the next frame has laid the page out: the price bar reads
        // where the box is, which would lay it out once more before that.
        requestAnimationFrame(function () {
          later(function () {
            showPriceInView();
            keepForOffline();
          });
        });
      }
    }).catch(fail);
  }

  // The program's first text measurement (on a canvas of its own, in the
  // window's font as it names it) is the first in the page, and sets up
  // the browser's caches for that font: done here, in a task of its own,
  // it leaves the program's longest slice a few milliseconds shorter.
  function warmTextMeasuring() {
    var canvas = document.createElement('canvas');
    var context = canvas.getContext && canvas.getContext('2d');
    if (context) {
      context.font = 'normal normal 11px "Tahoma", sans-serif';
      context.measureText('Цена');
    }
  }

  // Runs `work` in a task of its own, after what the page has waiting
  // (input, a frame), and resolves with what it returns. A message to
  // itself is an ordinary task, as a timer is but without a timer's
  // clamping when one follows another (and, unlike scheduler.yield, it
  // does not go before the frames the page has to draw).
  var channel = typeof MessageChannel === 'function' ? new MessageChannel() : null;
  var waiting = [];
  if (channel) {
    channel.port1.onmessage = function () {
      waiting.shift()();
    };
  }
  function later(work) {
    return new Promise(function (resolve) {
      if (channel) {
        waiting.push(resolve);
        channel.port2.postMessage(null);
      } else {
        setTimeout(resolve, 0);
      }
    }).then(work);
  }

  // Resolves once the page has drawn its next frame: the window with its
  // controls answering, before the program's start takes its turns.
  function afterNextFrame() {
    return new Promise(function (resolve) {
      if (typeof requestAnimationFrame === 'function') {
        requestAnimationFrame(function () {
          later(resolve);
        });
      } else {
        resolve();
      }
    });
  }

  // The program's main builds the whole window in one call, a long task on
  // a slow phone. Where the browser can suspend WebAssembly while a
  // promise settles (JS promise integration), main is called through
  // WebAssembly.promising, and two imports hand the rest of main to a later
  // task: web_listen, which each peer calls as it adds its listeners (only
  // while the window is being built), once the slice has had its time, and
  // web_window_shown, which the application calls once, when the window has
  // been built and shown. A suspending import called outside
  // WebAssembly.promising fails, so either all of this is found as this
  // build names it (the imports by their functions' names, main's export
  // by the name the site's build read off the runtime and wrote here) or
  // nothing is wrapped and main runs whole, as it does where the browser
  // cannot suspend. The loader's stand-in for the program's input
  // meanwhile is holdInput's.
  function sliced(imports, module) {
    if (typeof WebAssembly.Suspending !== 'function' || typeof WebAssembly.promising !== 'function') {
      return null;
    }
    var mainName = '{{main-export}}';
    var exported = WebAssembly.Module.exports(module).some(function (entry) {
      return entry.name === mainName && entry.kind === 'function';
    });
    var found = {};
    Object.keys(imports).forEach(function (space) {
      Object.keys(imports[space]).forEach(function (key) {
        var f = imports[space][key];
        if (typeof f === 'function' && (f.name === 'web_listen' || f.name === 'web_window_shown')) {
          found[f.name] = { space: space, key: key, f: f };
        }
      });
    });
    if (!exported || !found.web_listen || !found.web_window_shown) {
      return null;
    }
    var sliceMs = 4;
    var sliceStart = 0;
    // Only main's own calls may suspend: a listener the program adds once
    // it has run is added at once (a suspending call outside
    // WebAssembly.promising would fail).
    var building = false;
    function nextSlice() {
      return later(function () {
        sliceStart = performance.now();
      });
    }
    var listen = found.web_listen.f;
    imports[found.web_listen.space][found.web_listen.key] = new WebAssembly.Suspending(
      function (target, type, handler) {
        listen(target, type, handler);
        return building && performance.now() - sliceStart > sliceMs ? nextSlice() : undefined;
      });
    imports[found.web_window_shown.space][found.web_window_shown.key] = new WebAssembly.Suspending(nextSlice);
    return {
      main: function (instance) {
        var main = WebAssembly.promising(instance.exports[mainName]);
        building = true;
        sliceStart = performance.now();
        return main(0, 0).finally(function () {
          building = false;
        });
      },
    };
  }

  // While main builds the window in slices, the visitor's input goes on to
  // the page as before the program ran (the browser's own handling, and the
  // price from the table), not to the half-built window: it is stopped on
  // its way to the window's elements. Once main has run, catchUp hands the
  // program what it missed. Meanwhile the page's places win over those the
  // program is writing (<html data-held>, the page's style sheet), so that
  // a frame drawn between two slices shows the window as it was; a start
  // that fails keeps them.
  var heldTypes = ['click', 'dblclick', 'mousedown', 'mouseup', 'mouseover', 'mouseout',
    'mouseenter', 'mouseleave', 'pointerdown', 'pointerup', 'pointerover', 'pointerout',
    'pointerenter', 'pointerleave', 'touchstart', 'touchend', 'keydown', 'keyup', 'keypress',
    'input', 'change', 'focus', 'blur', 'focusin', 'focusout', 'resize'];
  function holdInput(price) {
    var form = document.querySelector('.form');
    // The visitor's last choice in each group while held, by the group's
    // name; and whether the page was resized.
    var chosen = {};
    var resized = false;
    root.setAttribute('data-held', '');
    function hold(event) {
      if (event.target === window && event.type === 'resize') {
        resized = true;
      } else if (!form || !(event.target instanceof Node) || !form.contains(event.target)) {
        return;
      }
      event.stopImmediatePropagation();
      if (event.type === 'change' && event.target.type === 'radio') {
        chosen[event.target.name] = event.target;
        if (price) {
          price();
        }
      }
    }
    heldTypes.forEach(function (type) {
      addEventListener(type, hold, true);
    });
    return {
      release: function () {
        heldTypes.forEach(function (type) {
          removeEventListener(type, hold, true);
        });
      },
      chosen: function () {
        return Object.keys(chosen).map(function (name) {
          return chosen[name];
        });
      },
      resized: function () {
        return resized;
      },
    };
  }

  // What the program did not see while it built its window: each choice
  // the visitor made meanwhile is made again (a click, as the visitor's, on
  // an item cleared for it: the program may have read the group before the
  // visitor chose, and a checked item's click changes nothing); a resize is
  // reported; a link under the mouse is entered.
  function catchUp(held) {
    held.chosen().forEach(function (input) {
      input.checked = false;
      input.click();
    });
    if (held.resized()) {
      dispatchEvent(new Event('resize'));
    }
    Array.prototype.forEach.call(document.querySelectorAll('.form a'), function (link) {
      if (link.matches(':hover')) {
        link.dispatchEvent(new MouseEvent('mouseenter'));
      }
    });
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
      return null;
    }
    var text = function (element) {
      return element.textContent.replace(/\s+/g, ' ').trim();
    };
    var formats = Array.prototype.map.call(table.querySelectorAll('thead th'), text);
    function price() {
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
    }
    form.addEventListener('change', price);
    return price;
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
