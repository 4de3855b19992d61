// Writes the calculator's site: index.html with the window already in it,
// and every other file under a name that carries a hash of its content,
// each text file and the WebAssembly also precompressed (.gz and .br), so
// that a server can send them compressed and let browsers keep them for a
// year.
//
// The window's markup comes from the program itself: its browser backend,
// built for Node.js (the window tool), builds the window into a document
// with no browser behind it (static-dom.mjs), measuring text in the cut
// font's metrics. What it built is written as markup, its elements' inline
// styles as a style sheet by id. The window is built again for phones, in
// the touch layout the program takes where the viewport is narrower than
// TForm::kTouchWidth, and those places go into the same sheet under a media
// query, so that a phone shows the touch layout before any script runs and
// with script off. The price table, and that width, come from the program's
// own sources, through the text tool.
//
//   node build-site.mjs --out DIR --template index.html --page-css page.css
//     --window-tool site-window.js --text-tool site-text.js
//     --metrics tahoma-metrics.json --file NAME=PATH ...
//     --app-icon poster-calculator.svg --service-worker service-worker.js
//     [--rsvg-convert PATH] [--embed-origin ORIGIN ...]
//
// The page is also an installable app that works offline: the build renders
// the manifest's icons from the program's own icon, writes the manifest,
// and writes the service worker (sw.js, the one file whose name carries no
// hash: a worker is known by its address) with the list of every file of
// this build and a version that changes with any of them.
// Each --file is a file of the site under its plain name (the name the
// template and the page's style sheet use, in {{NAME}}); the style sheet's
// {{touch-screen}} is the media query of a viewport in which the program
// takes its touch layout.

import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';
import { checkedOrigin, withFrameAncestors } from './frame-ancestors.mjs';
import { StaticDocument, markup } from './static-dom.mjs';

const { values: options } = parseArgs({
  options: {
    out: { type: 'string' },
    template: { type: 'string' },
    'page-css': { type: 'string' },
    'window-tool': { type: 'string' },
    'text-tool': { type: 'string' },
    metrics: { type: 'string' },
    'nginx-conf': { type: 'string' },
    'nginx-conf-out': { type: 'string' },
    file: { type: 'string', multiple: true, default: [] },
    'embed-origin': { type: 'string', multiple: true, default: [] },
    'app-icon': { type: 'string' },
    'rsvg-convert': { type: 'string', default: 'rsvg-convert' },
    'service-worker': { type: 'string' },
  },
});

// Refused before anything is built, so that the mistake is the one thing said.
let embedOrigins;
try {
  embedOrigins = options['embed-origin'].map(checkedOrigin);
} catch (error) {
  process.stderr.write(`build-site.mjs: ${error.message}\n`);
  process.exit(2);
}

// Builds the window into a static document and returns it: on a screen
// with no width of its own (the designed window, which the page centres),
// or in a viewport of `room`, as a phone's, for a visitor whose default
// font size is `room.font` (the program's density).
const metrics = JSON.parse(readFileSync(options.metrics, 'utf8'));
async function buildWindow(room = null) {
  const document = new StaticDocument('Tahoma', metrics);
  globalThis.document = document;
  globalThis.window = globalThis;
  if (room) {
    globalThis.innerWidth = room.width;
    globalThis.innerHeight = room.height;
    globalThis.getComputedStyle = () => ({
      getPropertyValue: (name) => (name === 'font-size' ? `${room.font}px` : ''),
    });
  }
  const createWindow = createRequire(import.meta.url)(path.resolve(options['window-tool']));
  await createWindow({ print: () => {}, printErr: (line) => process.stderr.write(`${line}\n`) });
  delete globalThis.document;
  delete globalThis.innerWidth;
  delete globalThis.innerHeight;
  delete globalThis.getComputedStyle;
  return document;
}

function formOf(document) {
  const form = document.body.children.find((e) => e.classList && e.className.split(' ').includes('form'));
  if (!form) {
    throw new Error('the window tool made no window');
  }
  return form;
}

// Each element's declarations, by id.
function declarationsById(form) {
  const byId = new Map();
  for (const e of form.walk()) {
    const declarations = [...e.style.entries()];
    if (declarations.length > 0) {
      if (!e.id) {
        throw new Error(`a styled ${e.localName} without an id`);
      }
      byId.set(e.id, new Map(declarations));
    }
  }
  return byId;
}

// A text's narrowing (its transform, and the white space that keeps its
// lines the program's) is the page's until the program runs: from then on
// the program narrows what it narrows itself, and a text it shows in its
// full width must not stay narrowed by the page's rule. The element's other
// declarations stay, as the program sets them anew.
const untilReady = new Set(['transform', 'white-space', 'min-width']);
function rulesFor(id, declarations) {
  const rules = [];
  for (const [scope, own] of [['', false], ['html:not([data-calculator=ready]) ', true]]) {
    const part = declarations.filter(([name]) => untilReady.has(name) === own);
    if (part.length > 0) {
      rules.push(`${scope}#${id}{${part.map(([name, value]) => `${name}:${value}`).join(';')}}`);
    }
  }
  return rules;
}

// The touch layout's places in rem: the program lays the window out for
// a room at the visitor's default font size and scales it, text and places
// alike, with that size, as lengths in rem scale. A room laid out at the
// default 16 has its whole pixels over 16, exact in binary, so at 16 the
// page draws the very pixels it would in px; one laid out at another size
// has them over that size (a short decimal where the quotient has one,
// else calc(), which the browser divides itself), so that at that size too
// the page has the program's pixels.
function inRem(value, font) {
  return value.replace(/(-?\d+(?:\.\d+)?)px\b/g, (_, px) => {
    const rem = px / font;
    return String(rem).length <= 7 ? `${rem}rem` : `calc(${px}rem/${font})`;
  });
}

// A caption the program has broken into lines and narrowed is one line
// in the page's markup, as the designed window has it. Until the program
// runs, the page breaks it as the program did: it wraps in the caption's
// own font in a box as wide as its widest line, where the browser's first
// fit (at spaces, and after a hyphen inside a word) gives the program's
// lines; the box then narrows with its text. `caption` is the text in the
// markup, `shown` the program's lines, `size` the font's pixels.
const advance = (text, size) => [...text].reduce((sum, c) => sum + metrics.advances[c], 0) * size / metrics.unitsPerEm;
function firstFit(caption, room, size) {
  const lines = [];
  for (const [word] of caption.matchAll(/[^ ]*?-(?=[^ ])|[^ ]+ ?/g)) {
    const last = lines.length - 1;
    if (last >= 0 && advance((lines[last] + word).trimEnd(), size) <= room) {
      lines[last] += word;
    } else {
      lines.push(word);
    }
  }
  return lines.map((line) => line.trimEnd());
}
function wrapRoom(caption, shown, size) {
  const lines = shown.split('\n');
  const room = Math.ceil(Math.max(...lines.map((line) => advance(line, size))) + 0.5);
  if (firstFit(caption, room, size).join('\n') !== shown) {
    throw new Error(`the page cannot break "${caption}" into the program's lines "${shown}"`);
  }
  return room;
}

// The touch layout for `room` at the default font size `font`, each
// element's declarations by id, in rem.
async function touchLayout({ width, height, font }, captions) {
  const form = formOf(await buildWindow({ width, height, font }));
  const layout = declarationsById(form);
  const fontSize = (e) => {
    const own = layout.get(e.id)?.get('font-size');
    return own ? parseFloat(own) : fontSize(e.parentNode);
  };
  for (const e of form.walk()) {
    const declarations = layout.get(e.id);
    if (declarations?.get('white-space') === 'pre' && e.text.includes('\n')) {
      declarations.set('white-space', 'pre-line');
      declarations.set('min-width', `${wrapRoom(captions.get(e.id), e.text, fontSize(e))}px`);
    }
  }
  return new Map([...layout].map(([id, declarations]) =>
    [id, new Map([...declarations].map(([name, value]) => [name, inRem(value, font)]))]));
}

// The rules that turn the places of `base` into those of `layout`: what
// differs, and what `layout` does not set taken back. A text that wraps in
// its row (`wrapping`, by id) and is no longer narrowed wraps again: the
// rule that narrowed it outweighs the touch layout's white-space, which
// `unset` would not give back.
function changedRules(base, layout, wrapping) {
  const rules = [];
  for (const [id, declarations] of layout) {
    const before = base.get(id) ?? new Map();
    const changed = [];
    for (const [name, value] of declarations) {
      if (before.get(name) !== value) {
        changed.push([name, value]);
      }
    }
    for (const name of before.keys()) {
      if (!declarations.has(name)) {
        changed.push([name, name === 'white-space' && wrapping.has(id) ? 'pre-line' : 'unset']);
      }
    }
    rules.push(...rulesFor(id, changed));
  }
  return rules.join('\n');
}

// The program takes the touch layout where the viewport is less than
// TForm::kTouchWidth pixels across in the visitor's default font size,
// which the text tool prints; a media query's em is that size, as the
// program's density is. The layout fills the width: the page holds it laid
// out for phones 360 and 320 across at default fonts of 16, 20 and 24 (a
// browser's settings for large and very large text), each at its size and
// each for the viewports from its phone's width in em (`from`, in pixels
// at the default 16) up to the next wider one's, so that a larger default
// font, whose text needs more room, takes a narrower room scaled up to the
// screen. --window-room tells the program which (`room`, in pixels at the
// default 16, which it multiplies by the visitor's size and rounds: the
// least that gives the phone's width), so that it lays the window out as
// the page already has it and nothing moves. Around the window the page
// gives it no frame, and a link's or a radio item's caption wraps in its
// row.
const touchWidth = Number(execFileSync(process.execPath, [options['text-tool'], 'touch-width'],
  { encoding: 'utf8' }));
if (!Number.isInteger(touchWidth)) {
  throw new Error('the text tool gives no touch width');
}
const emBelow = (px) => `${Math.round((px - 0.02) / 16 * 1e5) / 1e5}em`;
const touchScreen = `(max-width:${emBelow(touchWidth)})`;
const touchRooms = [[360, 640], [320, 568]].flatMap(([width, height]) => [16, 20, 24].map((font) =>
  ({ width, height, font, room: Math.ceil((width - 0.5) * 16 / font), from: width * 16 / font })))
  .sort((a, b) => b.from - a.from);
const wrapsInRow = (e) => e.localName === 'a' || (e.localName === 'span' && e.parentNode?.className.split(' ').includes('item'));
async function touchRules(form) {
  const wrapping = new Set([...form.walk()].filter(wrapsInRow).map((e) => e.id));
  const captions = new Map([...form.walk()].map((e) => [e.id, e.text]));
  const rules = [];
  let before = declarationsById(form);
  let below = touchWidth;
  for (const room of touchRooms) {
    const layout = await touchLayout(room, captions);
    rules.push(`@media (max-width:${emBelow(below)}){`, `:root{--window-room:${room.room}}`);
    if (below === touchWidth) {
      rules.push('main{padding:0 0 24px}', '.form{zoom:1}', '.form.framed{border:0;box-shadow:none}',
        '.form a,.form .item span{white-space:pre-line}');
    }
    rules.push(withHeld(changedRules(before, layout, wrapping)), '}');
    before = layout;
    below = room.from;
  }
  return rules.join('\n');
}

// The program builds its window over the page's own in short tasks, and
// the browser may draw between them: while it does (<html data-held>, set
// by start.js), the page's places win over the inline styles the program
// is writing, so that no frame shows a control half placed or moved (its
// text is the same throughout). Each rule for an element (`#id{...}`, or
// the same until the program is ready) once more with its box, its
// caption's line and its narrowing, important.
const heldProperties = /^(left|top|width|height|transform|transform-origin|--caption|--frame-top):/;
function withHeld(rules) {
  return rules.split('\n').flatMap((rule) => {
    const parts = /^(?:html:not\(\[data-calculator=ready\]\) )?#([\w-]+)\{(.*)\}$/.exec(rule);
    const held = parts ? parts[2].split(';').filter((declaration) => heldProperties.test(declaration)) : [];
    return held.length > 0 ? [rule, `[data-held] #${parts[1]}{${held
      .map((declaration) => `${declaration}!important`).join(';')}}`] : [rule];
  }).join('\n');
}

function escape(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The price list as a table: formats across, materials down. On a narrow
// screen the page's style sheet lays each material out as a block of its
// own, each price under its format (data-format); the roles, which a table
// has anyway, keep it a table for screen readers when its rows are laid out
// as grids, which some browsers would otherwise take for plain boxes.
function priceTable() {
  const lines = execFileSync(process.execPath, [options['text-tool'], 'prices'], { encoding: 'utf8' })
    .trimEnd().split('\n').map((line) => line.split('\t'));
  const [header, ...rows] = lines;
  const formats = header.slice(1);
  let out = '<table role="table">\n<caption class="visually-hidden">Цена одного плаката по материалу и формату</caption>\n';
  out += '<colgroup><col class="material"><col span="5"></colgroup>\n';
  out += `<thead role="rowgroup"><tr role="row"><th scope="col" role="columnheader">Материал</th>${formats.map((f) =>
    `<th scope="col" role="columnheader">${escape(f)}</th>`).join('')}</tr></thead>\n<tbody role="rowgroup">\n`;
  for (const [material, ...prices] of rows) {
    out += `<tr role="row"><th scope="row" role="rowheader">${escape(material)}</th>${prices.map((p, i) =>
      `<td role="cell" data-format="${escape(formats[i])}">${escape(p)}</td>`).join('')}</tr>\n`;
  }
  return `${out}</tbody>\n</table>`;
}

function hashedName(name, content) {
  const hash = createHash('sha256').update(content).digest('hex').slice(0, 10);
  const dot = name.lastIndexOf('.');
  return `${name.slice(0, dot)}.${hash}${name.slice(dot)}`;
}

function fill(text, names) {
  return text.replace(/\{\{([\w.-]+)\}\}/g, (whole, key) => {
    if (!(key in names)) {
      throw new Error(`nothing for ${whole}`);
    }
    return names[key];
  });
}

const compressible = /\.(html|css|js|svg|txt|wasm|webmanifest)$/;

// The page's own scripts (its loader, the worker) are written to be read,
// their comments saying why; they go out without the comments and the
// indentation, which a browser would only read past. Every comment in them
// stands on a line of its own, and no string or template in them spans
// lines, so the lines stay as they are otherwise.
const ownScripts = new Set(['start.js']);

// The loader calls the program's main through the module's export, which
// the runtime names only in its trampoline for main: `Module["asm"]["M"]`
// in one emscripten, `wasmExports["J"]` in the next.
function mainExport(runtime) {
  const found = /_main=Module\["_main"\]=(?:Module\["asm"\]|wasmExports)\["(\w+)"\]/.exec(runtime);
  if (!found) {
    throw new Error("the program's runtime names no export for main");
  }
  return found[1];
}
const runtimeSource = options.file.map((entry) => entry.split(/=(.*)/s))
  .find(([name]) => name === 'poster-calculator.js')?.[1];
const ownNames = { 'main-export': mainExport(readFileSync(runtimeSource, 'utf8')) };
function compact(script) {
  return `${script.split('\n').filter((line) => !/^\s*(\/\/.*|\/\*.*\*\/)?$/.test(line))
    .map((line) => line.trim()).join('\n')}\n`;
}

function write(name, content) {
  const file = path.join(options.out, name);
  writeFileSync(file, content);
  if (compressible.test(name)) {
    writeFileSync(`${file}.gz`, zlib.gzipSync(content, { level: 9 }));
    writeFileSync(`${file}.br`, zlib.brotliCompressSync(content, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: content.length,
      },
    }));
  }
}

const document = await buildWindow();
const form = formOf(document);
const platformSheet = document.getElementById('platform-style');
const touch = await touchRules(form);

rmSync(options.out, { recursive: true, force: true });
mkdirSync(options.out, { recursive: true });

// The files as they are, under hashed names; then the style sheet, which
// names the font; then the page, which names them all.
const names = {};
for (const entry of options.file) {
  const [name, source] = entry.split(/=(.*)/s);
  const content = ownScripts.has(name) ? Buffer.from(fill(compact(readFileSync(source, 'utf8')), ownNames))
    : readFileSync(source);
  names[name] = hashedName(name, content);
  write(names[name], content);
}
// The manifest's icons, from the program's own: as it is at 192 and 512
// pixels, and a maskable one (a launcher may cut it to a circle or any
// shape within the middle 80 %): the picture at 60 % of the square, on the
// page's white.
function renderIcon(svg, size) {
  return execFileSync(options['rsvg-convert'], [`--width=${size}`, `--height=${size}`, '--format=png'],
    { input: svg, maxBuffer: 64 * 1024 * 1024 });
}
const appIcon = readFileSync(options['app-icon'], 'utf8');
const iconBody = appIcon.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
const maskable = '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">' +
  '<rect width="32" height="32" fill="#FFFFFF"/>' +
  `<g transform="translate(6.4 6.4) scale(0.6)">${iconBody}</g></svg>`;
for (const [name, content] of [
  ['icon-192.png', renderIcon(appIcon, 192)],
  ['icon-512.png', renderIcon(appIcon, 512)],
  ['icon-maskable-512.png', renderIcon(maskable, 512)],
]) {
  names[name] = hashedName(name, content);
  write(names[name], content);
}
const manifest = Buffer.from(`${JSON.stringify({
  name: document.title,
  short_name: 'Плакаты',
  description: 'Цена плаката на заказ по материалу и формату',
  lang: 'ru',
  dir: 'ltr',
  // Relative to the manifest, which lies beside the page: the site's top,
  // wherever a host serves it.
  start_url: './',
  scope: './',
  display: 'standalone',
  theme_color: '#F0F0F0',
  background_color: '#FFFFFF',
  icons: [
    { src: names['icon-192.png'], sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: names['icon-512.png'], sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: names['icon-maskable-512.png'], sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
}, null, 2)}\n`);
names['manifest.webmanifest'] = hashedName('manifest.webmanifest', manifest);
write(names['manifest.webmanifest'], manifest);

// The style sheet goes into the page itself: the first paint then waits for
// nothing but the page. The server's policy allows that one inline sheet by
// its hash, which the server block the build writes beside the site names.
const sheet = `\n${[
  platformSheet.textContent.trim(),
  withHeld([...declarationsById(form)].flatMap(([id, declarations]) => rulesFor(id, [...declarations])).join('\n')),
  fill(readFileSync(options['page-css'], 'utf8'), { ...names, 'touch-screen': touchScreen }).trim(),
  // Last, over the page's own rules for the designed window.
  touch,
].join('\n')}\n`;
const sheetHash = `'sha256-${createHash('sha256').update(sheet).digest('base64')}'`;
const policies = readFileSync(options['nginx-conf'], 'utf8').replace(/style-src 'self'/g,
  `style-src ${sheetHash}`);
if (!policies.includes(sheetHash)) {
  throw new Error(`${options['nginx-conf']}: no style-src 'self' to give the sheet's hash`);
}
writeFileSync(options['nginx-conf-out'], withFrameAncestors(policies, embedOrigins));

// Until the page's script runs, the window's controls are disabled: with
// script off there is no program behind them.
const windowMarkup = markup(form, (e) => (e.localName === 'input' ? { disabled: '' } : {}));
const page = fill(readFileSync(options.template, 'utf8').replace(/<!--[\s\S]*?-->\n?/g, ''), {
  ...names,
  style: sheet,
  caption: escape(document.title),
  window: windowMarkup,
  prices: priceTable(),
});
write('index.html', Buffer.from(page));

// The worker, with this build's files and a version that any change of the
// page or of a file's name changes.
const siteFiles = Object.values(names).sort();
const version = createHash('sha256').update(page).update(siteFiles.join('\n')).digest('hex').slice(0, 16);
write('sw.js', Buffer.from([
  '// Written by the build: this build\'s version and every file its page loads.',
  `const siteVersion = ${JSON.stringify(version)};`,
  `const siteFiles = ${JSON.stringify(siteFiles)};`,
  compact(readFileSync(options['service-worker'], 'utf8')),
].join('\n')));
