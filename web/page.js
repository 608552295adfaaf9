// The page's script: sizes the three canvases to the screen, reads the start values (form,
// file, address) and keeps the address and the form on the crystal shown, hands keys, mouse,
// touch, buttons and the pop-up menu to the program (weissenberg.js, compiled from the C++
// sources), runs the animation frames, and gives the program its console, dialogs, film
// panels, quit note and downloads (Module.page).
// Everything but Module stays inside one function, clear of the program's own globals.
(() => {
'use strict';

const $ = (selector) => document.querySelector(selector);

// Special keys by the desktop toolkit's codes.
const SPECIAL_KEYS = {
  F1: 1, F2: 2, F3: 3, F4: 4, F5: 5, F6: 6, F7: 7, F8: 8, F9: 9, F10: 10, F11: 11, F12: 12,
  ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102, ArrowDown: 103, PageUp: 104, PageDown: 105,
  Home: 106, End: 107, Insert: 108,
};
// Keys without a character that the toolkit hands on as control characters.
const CONTROL_KEYS = { Escape: 27, Enter: 13, Backspace: 8, Delete: 127 };

// Keys without a menu entry, as buttons for a computer without them (a tablet): caption, key
// and whether it is a special key.
const KEY_BUTTONS = [
  ['\u2190', 'ArrowLeft', true], ['\u2192', 'ArrowRight', true], ['\u2191', 'ArrowUp', true],
  ['\u2193', 'ArrowDown', true], ['Bild\u2191', 'PageUp', true], ['Bild\u2193', 'PageDown', true],
  ['a', 'a'], ['d', 'd'], ['w', 'w'], ['s', 's'], ['l', 'l'], ['L', 'L'], ['z', 'z'],
  ['i', 'i'], ['0', '0'], ['1', '1'], ['2', '2'], ['3', '3'], ['4', '4'], ['5', '5'],
];

const START_VALUES = ['a', 'b', 'c', 'alpha', 'beta', 'gamma', 'lambda', 'group'];
const PANELS = ['#main-panel', '#rotation-panel', '#weissenberg-panel'];
const TITLES = ['#main-title', '#rotation-title', '#weissenberg-title'];
const CONSOLE_LINES_KEPT = 2000;
const TEXT_FONT = '12px Helvetica, Arial, sans-serif';   // as the desktop's bitmap font
const LARGEST_VIEW = 520;        // pixels, as the desktop's windows
const SIDE_BY_SIDE_VIEW = 300;   // pixels: views narrower than this stand one under the other
const VIEW_GAP = 8;              // pixels between the views, as the style sheet's gap
const TAP_SLOP = 10;             // pixels a finger may move in a tap
const LONG_PRESS_MS = 600;       // a finger held this long on a film is its left click
// The address's part that names the CIF file the atoms came from (a file it cannot carry).
const ATOMS_FROM = 'atome-aus';

let consoleLines = [];
let helpShown = false;
let atomsFrom = '';   // the CIF file the running crystal's atoms came from, '' for none
let running = false;  // a crystal was started
let programReady = false;   // the program's functions can be called (page.ready came)
let keptParts = [];   // the address's named parts this script does not read, kept as they came
let language = 'de';   // of the page's and the program's texts: 'de' or 'en' (the switch, lang= in the address)

// The page's own texts in English: element, what of it (text, the text before its field,
// title, placeholder, html) and the text. The German ones are the page's as written.
const ENGLISH_TEXTS = [
  ['title', 'text', 'Weissenberg geometry'],
  ['header h1', 'text', 'Demonstration program for the Weissenberg geometry'],
  ['#start-form legend', 'text', 'Crystal'],
  ['input[name="group"]', 'label', 'Space group '],
  ['input[name="group"]', 'placeholder', 'number or symbol'],
  ['input[name="cif"]', 'label', 'or CIF file '],
  ['#cif-clear', 'title', 'Do not use the CIF file'],
  ['#start', 'text', 'Start'],
  ['#quit-note', 'html', 'The program has ended (q, Esc).<br>\u201cStart\u201d begins again.'],
  ['#rotation-panel .placeholder', 'text', 'Not open: F7 or \u201cRotation photograph\u201d'],
  ['#weissenberg-panel .placeholder', 'text', 'Not open: F8, F9 or the keys 0 to 5'],
  ['#help-button', 'text', 'Help'],
  ['.console-label', 'text', 'Console'],
];
const germanTexts = ENGLISH_TEXTS.map(([selector, what]) => pageText(selector, what));

function pageText(selector, what) {
  const element = $(selector);
  if (!element) return '';
  if (what === 'label') return element.parentNode.firstChild.nodeValue;
  if (what === 'html') return element.innerHTML;
  if (what === 'text') return element.textContent;
  return element.getAttribute(what) ?? '';
}

function setPageText(selector, what, text) {
  const element = $(selector);
  if (!element) return;
  if (what === 'label') element.parentNode.firstChild.nodeValue = text;
  else if (what === 'html') element.innerHTML = text;
  else if (what === 'text') element.textContent = text;
  else element.setAttribute(what, text);
}

// Switches every text of the page and of the program to the language; the address says it.
function setLanguage(code) {
  if (!programReady || Module.ccall('wbSetLanguage', 'number', ['string'], [code]) !== 1) return;
  language = code;
  document.documentElement.lang = code;
  ENGLISH_TEXTS.forEach(([selector, what, english], i) => {
    setPageText(selector, what, code === 'en' ? english : germanTexts[i]);
  });
  $('#language-button').textContent = code === 'en' ? 'Deutsch' : 'English';
  buildMenus();
  keptParts = keptParts.filter((part) => !part.startsWith('lang='));
  if (code === 'en') keptParts.push('lang=en');
  if (running) {
    showCrystal();
  } else {
    const address = keptParts.length ? '?' + keptParts.join('&') : window.location.pathname;
    window.history.replaceState(null, '', address);
  }
}

// ---- the program's side of the page ---------------------------------------------------------

const page = {
  ready() {
    performance.mark('weissenberg-ready');   // compiled and started: the first frame follows
    programReady = true;
    buildMenus();
    sizeCanvases();
    window.addEventListener('resize', sizeCanvases);
    // A scroll bar that comes or goes changes the views' width without a resize event; the
    // sizes change at the next frame, outside the observer's own delivery.
    let observedWidth = -1;
    new ResizeObserver((entries) => {
      const width = entries[0].contentRect.width;
      if (width === observedWidth) return;
      observedWidth = width;
      requestAnimationFrame(sizeCanvases);
    }).observe($('#views'));
    requestAnimationFrame(animate);   // first, so that nothing the start meets can stop the drawing
    startFromAddress();
  },
  console(line) {
    consoleLines.push(line);
    if (consoleLines.length > CONSOLE_LINES_KEPT) consoleLines = consoleLines.slice(-CONSOLE_LINES_KEPT);
    const area = $('#console');
    area.value = consoleLines.join('\n') + '\n';
    area.scrollTop = area.scrollHeight;
  },
  message(title, text) {
    const dialog = $('#message');
    if (dialog.open) dialog.close();
    $('#message-title').textContent = title;
    $('#message-text').textContent = text;
    dialog.showModal();
  },
  film(index, shown, title) {
    $(PANELS[index]).classList.toggle('closed', !shown);
    if (shown && title) $(TITLES[index]).textContent = title;
  },
  title(index, title) { $(TITLES[index]).textContent = title; },
  // The frame's lines of text, at picture coordinates (-1..1, y up), over the canvas.
  texts(index, items) {
    const canvas = $(PANELS[index]).querySelector('canvas.texts');
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.textBaseline = 'alphabetic';
    for (const item of items) {
      const size = item.size || 12;
      const x = (item.x + 1) / 2 * canvas.width, y = (1 - item.y) / 2 * canvas.height;
      context.font = TEXT_FONT.replace('12px', size + 'px');
      context.textAlign = item.align;
      if (item.box) {  // a light box under the label, as on the desktop
        const w = context.measureText(item.text).width, m = 3;
        const left = item.align === 'right' ? x - w : item.align === 'center' ? x - w / 2 : x;
        context.fillStyle = 'rgb(255,255,224)';
        context.fillRect(left - m, y - size - m, w + 2 * m, size * 1.25 + 2 * m);
      }
      context.fillStyle = item.colour;
      context.fillText(item.text, x, y);
    }
  },
  quit() {
    $('#quit-note').hidden = false;
    $('#main-panel').classList.add('ended');
  },
  download(name, mimeType, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: mimeType }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  },
  // The reflection log as CSV text (also what the save button downloads).
  logCsv() { return Module.UTF8ToString(Module._wbLogCsv()); },
  state() { return JSON.parse(Module.UTF8ToString(Module._wbState())); },
};

// The language the address asks for (lang=en among its parts), read without decoding it, so
// that also an address that cannot be read keeps its language.
function addressLanguage() {
  return /(?:^|&)lang=en(?:&|$)/.test(window.location.search.slice(1)) ? 'en' : 'de';
}

window.Module = {
  page,
  arguments: ['--lang', addressLanguage()],   // the program's greeting in the page's language
  canvas: $('#main-view'),
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),   // the program's standard error: a fault
};

function animate() {
  // The first frame the program draws, for the page test's measure of the start.
  if (Module._wbFrame() && !performance.getEntriesByName('weissenberg-first-frame').length) {
    performance.mark('weissenberg-first-frame');
  }
  requestAnimationFrame(animate);
}

// ---- canvases -----------------------------------------------------------------------------

// The views' size: square, as large as the page's width allows (at most the desktop's 520
// pixels), three side by side where each gets SIDE_BY_SIDE_VIEW pixels, else two, else one
// under the other; no taller than the screen, so that a view is seen whole. The width is the
// views' box, which the page's width sets and the canvases never widen (nothing on the page
// is wider than the screen), so the same screen gives the same size however often it is
// resized.
function viewSize() {
  const width = $('#views').clientWidth;
  const tallest = Math.max(SIDE_BY_SIDE_VIEW, document.documentElement.clientHeight - 48);
  for (const columns of [3, 2]) {
    const size = Math.floor((width - (columns - 1) * VIEW_GAP) / columns);
    if (size >= SIDE_BY_SIDE_VIEW) return Math.min(LARGEST_VIEW, tallest, size);
  }
  return Math.max(1, Math.min(LARGEST_VIEW, tallest, width));
}

// One canvas pixel per CSS pixel, so the pointer's pixels are the picture's.
function sizeCanvases() {
  const size = viewSize();
  for (const panel of document.querySelectorAll('#views .panel')) panel.style.width = `${size}px`;
  for (const canvas of document.querySelectorAll('#views canvas')) {
    if (canvas.width !== size) canvas.width = size;
    if (canvas.height !== size) canvas.height = size;
    canvas.style.width = `${size}px`;
    canvas.style.height = `${size}px`;
  }
  if (programReady) Module._wbResize(size, size, size, size);
}

// ---- start values -------------------------------------------------------------------------

// Starts the program with the values; `atomsFile` names the CIF file the crystal's atoms come
// from ('' for none). On success the address and the form show the crystal.
function start(args, atomsFile = '') {
  const ok = Module.ccall('wbStart', 'number', ['string'], [args.join('\n')]) === 0;
  if (ok) {
    running = true;
    atomsFrom = atomsFile;
    showCrystal();
    $('#quit-note').hidden = true;
    $('#main-panel').classList.remove('ended');
    if (!helpShown) {
      helpShown = true;
      page.message(Module.UTF8ToString(Module._wbHelpTitle()), Module.UTF8ToString(Module._wbHelpText()));
    }
  }
  return ok;
}

// An address value: percent-encoded, a blank as "+", "/" and ":" as they are (a group symbol
// reads "F+m+-3+m", "P+1+21/c+1", "R+3:H").
function addressValue(text) {
  return encodeURIComponent(text).replace(/%20/g, '+').replace(/%2F/gi, '/').replace(/%3A/gi, ':');
}

// The address and the form show the crystal on screen, as the program gives its start values
// back (a decimal comma comes back as a point, a wavelength key's lambda as its value); the
// form's field being typed in is left alone. After a CIF file the address names the file too.
function showCrystal() {
  if (!running) return;
  const { values } = JSON.parse(Module.UTF8ToString(Module._wbCrystalValues()));
  let address = '?' + values.map(addressValue).join(',');
  if (atomsFrom) address += `&${ATOMS_FROM}=${addressValue(atomsFrom)}`;
  for (const part of keptParts) address += `&${part}`;
  if (address !== window.location.search) window.history.replaceState(null, '', address);
  const form = $('#start-form');
  START_VALUES.forEach((name, i) => {
    const field = form.elements[name];
    if (field !== document.activeElement) field.value = values[i] ?? '';
  });
}

function formValues() {
  const form = $('#start-form');
  const values = START_VALUES.slice(0, 7).map((name) => form.elements[name].value.trim());
  const group = form.elements.group.value.trim();
  if (group) values.push(group);
  return values;
}

// The address: ?a,b,c,alpha,beta,gamma,lambda[,space group], and named parts &NAME=VALUE
// (atome-aus=FILE: the atoms came from that CIF file); the parts are separated by "&", the
// crystal is the first part without "=". Values are split at "," and ";" before they are
// decoded, so an encoded comma ("%2C") stays inside its value as a decimal comma. Returns
// { values, named, others } or throws URIError for text that is not well-formed.
function readAddress(raw) {
  const decode = (text) => decodeURIComponent(text.replace(/\+/g, ' ')).trim();
  let values = [];
  const named = new Map();
  const others = [];   // the named parts as written, but atome-aus
  let crystalRead = false;
  for (const part of raw.split('&')) {
    const at = part.indexOf('=');
    if (at >= 0) {
      const name = decode(part.slice(0, at));
      named.set(name, decode(part.slice(at + 1)));
      if (name !== ATOMS_FROM) others.push(part);
    } else if (!crystalRead && part.trim()) {
      crystalRead = true;
      values = part.split(/[,;]/).map(decode);
    }
  }
  return { values, named, others };
}

// Without values in the address the form's values (the start crystal) are taken. An address
// that is not well-formed (a "%" without two hex digits after it, as in a link cut off inside
// "%2C", or bytes that are no UTF-8) gets a line on the console, and the start crystal is
// drawn. An address that names the file of the atoms starts the cell and group it names,
// without the atoms, and says so.
function startFromAddress() {
  const raw = window.location.search.slice(1);
  let address;
  try {
    address = readAddress(raw);
  } catch (error) {
    if (!(error instanceof URIError)) throw error;
    const shown = raw.length > 80 ? `${raw.slice(0, 80)}...` : raw;
    if (addressLanguage() === 'en') {
      setLanguage('en');
      page.console(`The address "?${shown}" cannot be read (a "%" without two hexadecimal digits after it `
        + 'or an invalid character); the start crystal is shown.');
    } else {
      page.console(`Die Adresse "?${shown}" ist nicht lesbar (ein "%" ohne zwei Hexadezimalziffern danach `
        + 'oder ein ungueltiges Zeichen); es wird der Startkristall gezeigt.');
    }
    start(formValues());
    return;
  }
  const { values, named, others } = address;
  keptParts = others;
  // lang=en chooses the language (kept in the address with the other named parts).
  if (named.has('lang')) setLanguage(named.get('lang'));
  if (values.length === 0) {
    start(formValues());
    return;
  }
  const form = $('#start-form');
  START_VALUES.forEach((name, i) => { form.elements[name].value = values[i] ?? ''; });
  const atomsFile = named.get(ATOMS_FROM) ?? '';
  if (start(values.filter((v, i) => i < 7 || v !== ''), atomsFile) && atomsFile) {
    page.console(language === 'en'
      ? `The atoms came from the file ${atomsFile}, which the address cannot carry: cell, wavelength and `
        + 'space group are shown without the atoms (no intensities). With the file under "or CIF file" and '
        + '"Start" the atoms come too.'
      : `Die Atome kamen aus der Datei ${atomsFile}, die die Adresse nicht mitnehmen kann: `
        + 'gezeigt werden Zelle, Wellenlaenge und Raumgruppe ohne die Atome (keine Intensitaeten). '
        + `Mit der Datei unter "oder CIF-Datei" und "Starten" kommen die Atome dazu.`);
  }
}

async function startFromForm(event) {
  event.preventDefault();
  const form = $('#start-form');
  const file = form.elements.cif.files[0];
  if (file) {
    // The file goes into the program's memory file system under its own name (which the
    // console line names), and gemmi reads it there as on the desktop.
    const name = file.name.replace(/[/\\]/g, '_') || 'kristall.cif';
    Module.FS.writeFile(name, new Uint8Array(await file.arrayBuffer()));
    start(['--cif', name, form.elements.lambda.value.trim()], name);
    return;
  }
  start(formValues());
}

// ---- keys ---------------------------------------------------------------------------------

// Keys are the program's wherever the focus is, except while typing in the form, while a
// dialog is open, or with Control, Alt or Meta held (the browser's own shortcuts). Return and
// the space bar on a focused button press it, unless the program has an answer open.
function onKeyDown(event) {
  if ($('#message').open) return;
  if (!$('#popup-menu').hidden) {
    menuKey(event);
    return;
  }
  const target = event.target;
  if (target.matches && target.matches('input, textarea, select')) return;
  if (target.matches && target.matches('button') && (event.key === 'Enter' || event.key === ' ')
      && !Module._wbAnswerOpen()) return;
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const shift = event.shiftKey ? 1 : 0;
  if (event.key in SPECIAL_KEYS) {
    Module._wbSpecialKey(SPECIAL_KEYS[event.key], shift);
  } else if (event.key in CONTROL_KEYS) {
    Module._wbKey(CONTROL_KEYS[event.key], shift);
  } else if (event.key.length === 1 && event.key.charCodeAt(0) < 128) {
    Module._wbKey(event.key.charCodeAt(0), shift);
  } else {
    return;
  }
  showCrystal();   // a wavelength key changes lambda
  // The browser's own meaning (F5 reloads, F11 fills the screen, F3 searches, arrows and
  // page keys scroll) is prevented where the browser lets the page do so.
  event.preventDefault();
}

// ---- mouse and touch -------------------------------------------------------------------------

function canvasPixel(canvas, event) {
  const box = canvas.getBoundingClientRect();
  return [Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top)];
}

// The main view. A mouse as on the desktop: the left button turns the camera, the middle one
// turns it about the line of sight, the right one opens the pop-up menu. Fingers: one finger
// drags as the left button; a tap (a finger down and up without moving) names the point under
// it as the pointer does; two fingers drag as the middle button (their midpoint) and, spread
// or pinched, zoom by the change of their distance.
function attachMainMouse() {
  const canvas = $('#main-view');
  let dragButton = -1;
  let dragAt = [0, 0];
  const fingers = new Map();   // pointerId -> canvas pixel of each finger on the view
  let tap = null;              // the one finger's start while it may still be a tap
  let pinch = null;            // two fingers: { spread at their start, zoom since then }
  const press = (button, [x, y]) => {
    dragButton = button;
    dragAt = [x, y];
    Module._wbMouse(button, 0, x, y);
  };
  const release = () => {
    if (dragButton < 0) return;
    Module._wbMouse(dragButton, 1, dragAt[0], dragAt[1]);
    dragButton = -1;
  };
  const move = ([x, y]) => {
    dragAt = [x, y];
    Module._wbMotion(x, y);
  };
  const twoFingers = () => {
    const [[x0, y0], [x1, y1]] = [...fingers.values()];
    return { middle: [Math.round((x0 + x1) / 2), Math.round((y0 + y1) / 2)], spread: Math.hypot(x1 - x0, y1 - y0) };
  };

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    canvas.focus({ preventScroll: true });
    if (event.pointerType === 'touch') {
      canvas.setPointerCapture(event.pointerId);
      fingers.set(event.pointerId, canvasPixel(canvas, event));
      if (fingers.size === 1) {
        tap = canvasPixel(canvas, event);
        press(0, tap);
      } else if (fingers.size === 2) {
        tap = null;
        release();
        const { middle, spread } = twoFingers();
        pinch = { spread: Math.max(1, spread), zoom: 1 };
        press(1, middle);
      }
      return;
    }
    if (event.button === 2) {          // the right button belongs to the pop-up menu
      openMenu(event.clientX, event.clientY);
      return;
    }
    if (event.button !== 0 && event.button !== 1) return;
    canvas.setPointerCapture(event.pointerId);
    press(event.button, canvasPixel(canvas, event));
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'touch') {
      if (!fingers.has(event.pointerId)) return;
      fingers.set(event.pointerId, canvasPixel(canvas, event));
      if (pinch && fingers.size >= 2 && dragButton === 1) {
        const { middle, spread } = twoFingers();
        move(middle);
        // The zoom since the fingers came down follows their spread exactly.
        const zoom = Math.max(1, spread) / pinch.spread;
        Module._wbZoom(zoom / pinch.zoom);
        pinch.zoom = zoom;
      } else if (dragButton === 0) {
        const at = canvasPixel(canvas, event);
        if (tap && Math.hypot(at[0] - tap[0], at[1] - tap[1]) > TAP_SLOP) tap = null;
        move(at);
      }
      return;
    }
    if (dragButton >= 0) move(canvasPixel(canvas, event));
  });
  attachHover(canvas, 0);
  const up = (event) => {
    if (event.pointerType === 'touch') {
      if (!fingers.delete(event.pointerId)) return;
      // Two fingers, then one: the gesture ends; the finger left does nothing until lifted.
      if (pinch && fingers.size < 2) {
        release();
        pinch = null;
      }
      if (fingers.size === 0) {
        const wasTap = tap && event.type === 'pointerup' && dragButton === 0;
        release();
        if (wasTap) Module._wbHover(0, 1, tap[0], tap[1]);
        tap = null;
      }
      return;
    }
    if (dragButton < 0 || (event.type === 'pointerup' && event.button !== dragButton)) return;
    dragAt = canvasPixel(canvas, event);
    release();
  };
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
}

// Without a button held the pointer names what lies under it (a finger names by a tap; its
// leaving the screen keeps the name).
function attachHover(canvas, index) {
  canvas.addEventListener('pointermove', (event) => {
    if (event.buttons !== 0 || event.pointerType === 'touch') return;
    const [x, y] = canvasPixel(canvas, event);
    Module._wbHover(index, 1, x, y);
  });
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType !== 'touch') Module._wbHover(index, 0, 0, 0);
  });
}

// A film hears its buttons at press and release, as the desktop's film windows do: the left
// freezes both films (in exercise mode it selects the spot to index), the right empties the
// log. A finger's tap names the spot under it (in exercise mode: selects it); a finger held
// still for LONG_PRESS_MS is the left button. A finger that moves scrolls the page.
function attachFilmMouse(selector, film) {
  const canvas = $(selector);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  let touch = null;   // { id, at, timer } of the finger on the film
  const forget = () => {
    if (touch) clearTimeout(touch.timer);
    touch = null;
  };
  const leftClick = ([x, y]) => {
    Module._wbFilmMouse(film, 0, 0, x, y);
    Module._wbFilmMouse(film, 0, 1, x, y);
  };
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      forget();
      const at = canvasPixel(canvas, event);
      const timer = setTimeout(() => {
        touch = null;
        leftClick(at);
      }, LONG_PRESS_MS);
      touch = { id: event.pointerId, at, timer };
      return;
    }
    event.preventDefault();
    const [x, y] = canvasPixel(canvas, event);
    if (event.button === 0 || event.button === 2) Module._wbFilmMouse(film, event.button, 0, x, y);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!touch || event.pointerId !== touch.id) return;
    const [x, y] = canvasPixel(canvas, event);
    if (Math.hypot(x - touch.at[0], y - touch.at[1]) > TAP_SLOP) forget();
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch') {
      if (touch && event.pointerId === touch.id) {
        if (page.state().exercise) leftClick(touch.at);
        else Module._wbHover(film, 1, touch.at[0], touch.at[1]);
      }
      forget();
      return;
    }
    event.preventDefault();
    const [x, y] = canvasPixel(canvas, event);
    if (event.button === 0 || event.button === 2) Module._wbFilmMouse(film, event.button, 1, x, y);
  });
  canvas.addEventListener('pointercancel', forget);
  attachHover(canvas, film);
}

// ---- menu: the pop-up menu and the button rows (the menu's from the program's one table) ----

function menuEntries() {
  return JSON.parse(Module.UTF8ToString(Module._wbMenuEntries()));
}

function buildMenus() {
  const menu = $('#popup-menu');
  const row = $('#menu-buttons');
  menu.replaceChildren();
  row.replaceChildren();
  for (const entry of menuEntries()) {
    const item = document.createElement('li');
    if (entry.value === 0) {
      item.setAttribute('role', 'separator');
      const gap = document.createElement('span');
      gap.className = 'gap';
      row.appendChild(gap);
    } else {
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
      item.textContent = entry.caption;
      item.dataset.value = entry.value;
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = entry.caption;
      button.dataset.value = entry.value;
      button.addEventListener('click', () => { Module._wbMenu(entry.value); showCrystal(); });
      row.appendChild(button);
    }
    menu.appendChild(item);
  }
  const keys = $('#key-buttons');
  keys.replaceChildren();
  for (const [caption, key, special] of KEY_BUTTONS) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = caption;
    button.dataset.key = key;
    button.addEventListener('click', () => {
      if (special) Module._wbSpecialKey(SPECIAL_KEYS[key], 0);
      else Module._wbKey(key.charCodeAt(0), key === 'L' ? 1 : 0);
      showCrystal();
    });
    keys.appendChild(button);
  }
  // An entry is chosen by releasing a button over it: after a right press that opened the
  // menu (press, move, release, as on the desktop) or by a click.
  menu.addEventListener('pointerup', (event) => {
    const item = event.target.closest('li[role=menuitem]');
    if (item) chooseMenuEntry(item);
  });
  menu.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('pointerdown', (event) => {
    if (!menu.hidden && !menu.contains(event.target)) closeMenu();
  }, true);
}

function openMenu(x, y) {
  const menu = $('#popup-menu');
  menu.hidden = false;
  const width = menu.offsetWidth, height = menu.offsetHeight;
  menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width))}px`;
  menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - height))}px`;
}

function closeMenu() {
  $('#popup-menu').hidden = true;
}

function chooseMenuEntry(item) {
  closeMenu();
  Module._wbMenu(Number(item.dataset.value));
  showCrystal();
}

// In the open menu: arrows move, Enter chooses, Escape closes it (and does not quit).
function menuKey(event) {
  const items = [...$('#popup-menu').querySelectorAll('li[role=menuitem]')];
  const at = items.indexOf(document.activeElement);
  if (event.key === 'Escape') {
    closeMenu();
  } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    const step = event.key === 'ArrowDown' ? 1 : -1;
    items[(at + step + items.length) % items.length].focus();
  } else if (event.key === 'Enter' && at >= 0) {
    chooseMenuEntry(items[at]);
  } else {
    return;
  }
  event.preventDefault();
}

// ---- the rest of the page -------------------------------------------------------------------

document.addEventListener('keydown', onKeyDown);
attachMainMouse();
attachFilmMouse('#rotation-view', 1);
attachFilmMouse('#weissenberg-view', 2);
$('#start-form').addEventListener('submit', startFromForm);
$('#cif-clear').addEventListener('click', () => { $('#start-form').elements.cif.value = ''; });
$('#help-button').addEventListener('click',
  () => page.message(Module.UTF8ToString(Module._wbHelpTitle()), Module.UTF8ToString(Module._wbHelpText())));
$('#language-button').addEventListener('click', () => setLanguage(language === 'en' ? 'de' : 'en'));
// The canvases take their size before the program makes their drawing contexts, which then
// need no new drawing buffers at the start.
sizeCanvases();
})();
