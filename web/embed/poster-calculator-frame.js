// For a shop's own page that shows the poster calculator in a frame: makes
// each such frame as tall as the calculator's page inside it, so that the
// frame never scrolls on its own and never leaves a gap below the page.
// The calculator tells its parent its height whenever it changes (its
// phone layout is taller than its desktop window; its price table opens
// and closes; the visitor's font size changes it) with the message
// {type: 'poster-calculator:size', height: N}.
//
// A frame is marked with the attribute data-poster-calculator; a message
// counts only when it comes from that frame's window and from the origin of
// the frame's own address, so that no other page or frame can resize it.
// A file of its own rather than inline script, so that it runs under a
// policy that forbids inline script (docs/embedding.md).
(function () {
  'use strict';

  // A page taller than this is not the calculator's, whatever it says.
  var tallest = 10000;

  addEventListener('message', function (event) {
    var data = event.data;
    if (!data || data.type !== 'poster-calculator:size' || typeof data.height !== 'number' ||
        !(data.height > 0 && data.height <= tallest)) {
      return;
    }
    var frames = document.querySelectorAll('iframe[data-poster-calculator]');
    for (var i = 0; i < frames.length; ++i) {
      var frame = frames[i];
      if (frame.contentWindow === event.source &&
          new URL(frame.src, location.href).origin === event.origin) {
        // A style property set from script, which a policy without
        // 'unsafe-inline' for styles still allows.
        frame.style.height = Math.ceil(data.height) + 'px';
      }
    }
  });
})();
