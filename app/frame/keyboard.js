/* The page from the keyboard: Bengali digits in number inputs, and a dialog that is
   reached, walked and left without a mouse. */

const BENGALI_DIGIT = /[০-৯]/;
const BENGALI_DIGITS = /[০-৯]/g;

// A Bangla keyboard layout (or an input method) types Bengali digits, which a number
// input refuses and leaves empty. They enter as the digits they are; "।" is not a
// decimal point and stays refused. Typed, pasted and composed text all pass through
// beforeinput, where the text can be swapped before the input sees it.
function latinDigits(text) {
  return text.replace(BENGALI_DIGITS, (d) => String(d.charCodeAt(0) - 0x09e6));
}

function onNumberInput(event) {
  const input = event.target;
  if (!(input instanceof HTMLInputElement) || input.type !== 'number') return;
  if (!event.data || !BENGALI_DIGIT.test(event.data)) return;
  event.preventDefault();
  const text = latinDigits(event.data);
  if (!document.execCommand('insertText', false, text)) input.value += text;
}

// The element that opened the dialog, and a way to find it again after a redraw has
// replaced it with an equal one.
let dialogOpener = null;

function openerSelector(el) {
  if (el.id) return '#' + CSS.escape(el.id);
  for (const name of ['data-action', 'data-act', 'data-page']) {
    if (!el.hasAttribute(name)) continue;
    const of = ['data-list', 'data-id'].filter((key) => el.hasAttribute(key)).map((key) => `[${key}="${CSS.escape(el.getAttribute(key))}"]`);
    return `[${name}="${CSS.escape(el.getAttribute(name))}"]` + of.join('');
  }
  return null;
}

function rememberOpener() {
  if (!byId('modal').classList.contains('hidden')) return;
  const el = document.activeElement;
  dialogOpener = el && el !== document.body ? { el, selector: openerSelector(el) } : null;
}

// The dialog closed, and the focus back where it was before it opened.
function closeModal() {
  byId('modal').classList.add('hidden');
  returnFocus();
}

function returnFocus() {
  if (!dialogOpener || !byId('modal').classList.contains('hidden')) return;
  const { el, selector } = dialogOpener;
  const target = el.isConnected ? el : selector && document.querySelector(selector);
  target?.focus();
}

function dialogControls() {
  return [...byId('modal').querySelectorAll('input, select, button, textarea')]
    .filter((el) => !el.disabled && el.getClientRects().length);
}

function focusFirstInput() {
  const first = byId('modalBody').querySelector('input, select, textarea');
  (first || dialogControls()[0])?.focus();
}

// Tab and Shift+Tab go round inside the dialog; Escape closes it as the cancel button
// does; Enter on a select submits as the save button does (in an input the browser
// already does so).
function onDialogKey(event) {
  if (byId('modal').classList.contains('hidden')) return;
  if (event.key === 'Escape') {
    event.preventDefault();
    closeModal();
  } else if (event.key === 'Tab') {
    keepTabInside(event);
  } else if (event.key === 'Enter' && event.target instanceof HTMLSelectElement && byId('modalForm').contains(event.target)) {
    event.preventDefault();
    byId('modalForm').requestSubmit();
  }
}

function keepTabInside(event) {
  const controls = dialogControls();
  if (!controls.length) return;
  const at = controls.indexOf(document.activeElement);
  const next = event.shiftKey ? (at <= 0 ? controls.length - 1 : at - 1) : (at === controls.length - 1 || at < 0 ? 0 : at + 1);
  event.preventDefault();
  controls[next].focus();
}

document.addEventListener('beforeinput', onNumberInput, true);
document.addEventListener('keydown', onDialogKey);
