// A document with no browser behind it, for writing the page's window at
// build time: the program's own browser backend builds its window into it
// exactly as it does on the page, and what it built is then written out as
// markup and a style sheet.
//
// It has only what that backend uses: making, finding, filling and placing
// elements, their reflected properties, inline styles, and measuring text
// on a canvas. Text is measured in the cut font's own metrics (see
// make-font.py): without kerning, as the window draws it, each character's
// advance in units of the em, which is what a browser's canvas measures
// for a font without hinting.

// Properties that reflect an attribute, and how.
const reflected = {
  id: { attribute: 'id' },
  className: { attribute: 'class' },
  type: { attribute: 'type' },
  name: { attribute: 'name' },
  htmlFor: { attribute: 'for' },
  value: { attribute: 'value' },
  tabIndex: { attribute: 'tabindex' },
  hidden: { attribute: 'hidden', boolean: true },
  checked: { attribute: 'checked', boolean: true },
  readOnly: { attribute: 'readonly', boolean: true },
  disabled: { attribute: 'disabled', boolean: true },
};

const voidElements = new Set(['input', 'meta', 'link', 'br', 'img']);

function kebab(name) {
  return name.startsWith('--') ? name : name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
}

// An element's inline style: the properties set, in the order first set.
function makeStyle() {
  const properties = new Map();
  const methods = {
    setProperty(name, value) {
      if (value === '' || value === null) {
        properties.delete(name);
      } else {
        properties.set(name, String(value));
      }
    },
    getPropertyValue(name) {
      return properties.get(name) ?? '';
    },
  };
  return new Proxy(properties, {
    get(target, key) {
      if (key === 'entries') {
        return () => properties.entries();
      }
      if (key in methods) {
        return methods[key];
      }
      return properties.get(kebab(String(key))) ?? '';
    },
    set(target, key, value) {
      methods.setProperty(kebab(String(key)), value);
      return true;
    },
  });
}

class Element {
  constructor(document, localName) {
    this.ownerDocument = document;
    this.localName = localName;
    this.attributes = new Map();
    this.children = [];
    this.parentNode = null;
    this.text = '';
    this.style = makeStyle();
    this.classList = {
      toggle: (name, force) => {
        const names = new Set(this.className.split(' ').filter(Boolean));
        const on = force ?? !names.has(name);
        if (on) {
          names.add(name);
        } else {
          names.delete(name);
        }
        this.className = [...names].join(' ');
        return on;
      },
    };
  }

  setAttribute(name, value) {
    this.attributes.set(name, String(value));
  }
  getAttribute(name) {
    return this.attributes.get(name) ?? null;
  }
  removeAttribute(name) {
    this.attributes.delete(name);
  }

  append(child) {
    child.remove();
    child.parentNode = this;
    this.children.push(child);
  }
  remove() {
    if (this.parentNode) {
      this.parentNode.children = this.parentNode.children.filter((c) => c !== this);
      this.parentNode = null;
    }
  }

  get textContent() {
    return this.text + this.children.map((c) => c.textContent).join('');
  }
  set textContent(value) {
    for (const child of [...this.children]) {
      child.remove();
    }
    this.text = String(value);
  }

  // Events never happen here, and nothing takes the focus.
  addEventListener() {}
  removeEventListener() {}
  focus() {}

  getContext(kind) {
    if (this.localName !== 'canvas' || kind !== '2d') {
      throw new Error(`no ${kind} context on a ${this.localName}`);
    }
    return this.ownerDocument.measuring;
  }

  *walk() {
    yield this;
    for (const child of this.children) {
      yield* child.walk();
    }
  }
}

for (const [property, { attribute, boolean }] of Object.entries(reflected)) {
  Object.defineProperty(Element.prototype, property, {
    get() {
      const value = this.getAttribute(attribute);
      if (boolean) {
        return value !== null;
      }
      if (property === 'tabIndex') {
        return value === null ? -1 : Number(value);
      }
      return value ?? '';
    },
    set(value) {
      if (boolean) {
        if (value) {
          this.setAttribute(attribute, '');
        } else {
          this.removeAttribute(attribute);
        }
      } else {
        this.setAttribute(attribute, value);
      }
    },
  });
}

// A canvas's 2D context that measures in one font's metrics. The font is
// given as CSS gives it: style, weight, size in pixels, family.
class Measuring {
  constructor(family, metrics) {
    this.family = family;
    this.metrics = metrics;
    this.font = '';
    this.fontKerning = 'auto';
  }

  measureText(text) {
    const match = /^(\S+) (\S+) ([\d.]+)px "([^"]+)"/.exec(this.font);
    if (!match || match[4] !== this.family || match[1] !== 'normal' || match[2] !== 'normal') {
      throw new Error(`cannot measure in the font "${this.font}"`);
    }
    const { unitsPerEm, ascent, descent, advances } = this.metrics;
    const scale = Number(match[3]) / unitsPerEm;
    let units = 0;
    for (const character of text) {
      if (!(character in advances)) {
        throw new Error(`the font has no "${character}" (in "${text}")`);
      }
      units += advances[character];
    }
    return {
      width: units * scale,
      fontBoundingBoxAscent: ascent * scale,
      fontBoundingBoxDescent: descent * scale,
    };
  }
}

export class StaticDocument {
  // `metrics`: the cut font's metrics, for the family `family`.
  constructor(family, metrics) {
    this.measuring = new Measuring(family, metrics);
    this.documentElement = new Element(this, 'html');
    this.head = new Element(this, 'head');
    this.body = new Element(this, 'body');
    this.documentElement.append(this.head);
    this.documentElement.append(this.body);
    this.activeElement = this.body;
    this.title = '';
  }

  createElement(localName) {
    return new Element(this, localName);
  }

  getElementById(id) {
    for (const element of this.documentElement.walk()) {
      if (element.id === id) {
        return element;
      }
    }
    return null;
  }
}

function escapeText(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function escapeAttribute(text) {
  return escapeText(text).replace(/"/g, '&quot;');
}

// The element and what it holds as markup, without its inline styles,
// which go into the style sheet instead (a policy that forbids inline
// styles also forbids style attributes). `extra` adds attributes to
// elements it picks, as markup only.
export function markup(element, extra = () => ({})) {
  const attributes = new Map([...element.attributes, ...Object.entries(extra(element))]);
  let out = `<${element.localName}`;
  for (const [name, value] of attributes) {
    out += value === '' ? ` ${name}` : ` ${name}="${escapeAttribute(value)}"`;
  }
  out += '>';
  if (voidElements.has(element.localName)) {
    return out;
  }
  out += escapeText(element.text);
  for (const child of element.children) {
    out += markup(child, extra);
  }
  return `${out}</${element.localName}>`;
}
