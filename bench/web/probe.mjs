// What the web benchmark runs in each page before the page's own scripts:
// it looks at every frame and notes its time in milliseconds since
// navigation start: `shown`, the first frame with 125 in the price box in
// the loaded font (until the font is there, a browser draws no text); from
// then on the material «Пластик» is clicked once it takes clicks (the
// calculator's controls are disabled until its page script runs); `ready`,
// the first frame that shows its price; and `running`, when the program
// has taken the window over (<html data-calculator="ready">; the bare page
// has no program, and its `running` is its `ready`). bench.mjs and
// trace.mjs share it.
export const probe = `(() => {
  const marks = {};
  window.benchMarks = marks;
  new MutationObserver(() => {
    if (marks.running === undefined && document.documentElement.dataset.calculator === 'ready') {
      marks.running = performance.now();
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-calculator'] });
  const check = (now) => {
    const box = document.querySelector('input[type=text]');
    if (marks.shown === undefined && box && box.value === '125' && box.offsetParent !== null &&
        document.fonts.check('11px "Tahoma"')) {
      marks.shown = now;
    }
    if (marks.shown !== undefined && marks.clicked === undefined) {
      const label = [...document.querySelectorAll('label')]
        .find((l) => l.textContent.includes('Пластик'));
      const item = label && label.querySelector('input');
      if (item && !item.disabled) {
        item.click();
        marks.clicked = now;
      }
    }
    if (marks.clicked !== undefined && box.value === '400') {
      marks.ready = now;
      if (!document.documentElement.hasAttribute('data-calculator')) {
        marks.running = now;
      }
      return;
    }
    requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
})()`;
