/* The one record dialog and the one notice that every page shares, and the two
   list operations behind them. A handler rejects input by throwing the Bengali
   text to show; it checks before it changes anything, since the dialog undoes nothing. */

const NOTICE_MS = 2400;
let toastTimer = null;

function errorText(error) {
  return error && error.message ? error.message : String(error);
}

// buttons: the footer's two labels, for a dialog whose "save" would mislead (a cancel).
// sheet: a long form whose .sheet-head and .sheet-foot stay in view while the rest scrolls.
function modal(title, fieldsHtml, onSave, { submit = 'সংরক্ষণ', close = 'বাতিল', sheet = false } = {}) {
  rememberOpener();
  byId('modal').classList.toggle('sheet', sheet);
  byId('modalTitle').textContent = title;
  byId('modalSubmit').textContent = submit;
  byId('modalCancel').textContent = close;
  byId('modalClose').setAttribute('aria-label', close);
  byId('modalBody').innerHTML = `<div class="formgrid">${fieldsHtml}</div>`;
  byId('modal').classList.remove('hidden');
  focusFirstInput();
  // The browser's own checks run before this, so empty required inputs never reach the handler.
  byId('modalForm').onsubmit = async (event) => {
    event.preventDefault();
    const values = new FormData(event.target);
    // A handler may return a line to add to the notice (what else the save did).
    let also = '';
    try {
      figuresWithinBounds(event.target);
      await saveAndRedraw(async () => {
        const said = await onSave(values);
        also = typeof said === 'string' ? said : '';
        closeModal();
      }, () => (also ? 'সংরক্ষণ হয়েছে • ' + also : 'সংরক্ষণ হয়েছে'));
      returnFocus();
    } catch (error) {
      toast(errorText(error), true);
    }
  };
}

// The end of every change made on a page: change and save the whole farm (catching
// up with other windows first), redraw the page, confirm. The notice may be worked out
// once the change has run.
async function saveAndRedraw(change, notice) {
  await changeFarm(change);
  renderPage();
  toast(typeof notice === 'function' ? notice() : notice);
}

// An input of the open dialog that takes its value from a choice made in another until
// the owner sets it himself: valueFor(the choice) gives the value, or undefined to leave it.
function follows(target, source, valueFor) {
  const form = byId('modalForm');
  const input = form.elements[target];
  const mark = (event) => { if (event.target === input) input.dataset.owned = '1'; };
  input.addEventListener('input', mark);
  input.addEventListener('change', mark);
  form.elements[source].addEventListener('change', (event) => {
    if (input.dataset.owned) return;
    const value = valueFor(event.target.value);
    if (value !== undefined) input.value = textOf(value);
  });
}

// The dialog holds one form at a time, so its field names make unique ids; they tie
// each label to its control for assistive technology.
function fieldId(name) {
  return 'field-' + name;
}

// suggestions: texts offered under a free-text input (a datalist); typing anything else
// stays allowed. optional: the input may be left empty (every other input is required).
// note: a muted line under the input (markup).
function field(label, name, value = '', type = 'text', extra = '', { suggestions = null, optional = false, note = '' } = {}) {
  const step = type === 'number' ? ' step="any"' : type === 'date' ? DATE_RANGE : '';
  const list = suggestions ? ` list="${fieldId(name)}-list"` : '';
  return `<div class="field ${extra}"><label for="${fieldId(name)}">${label}</label>` +
    `<input id="${fieldId(name)}" name="${name}" type="${type}" value="${esc(value)}"${step}${list}${optional ? '' : ' required'}>` +
    (suggestions ? suggestionList(fieldId(name) + '-list', suggestions) : '') +
    (type === 'date' ? `<div class="date-line" aria-live="polite">${dayLine(value)}</div>` : '') +
    (note ? `<div class="field-note">${note}</div>` : '') + '</div>';
}

// The years a farm's books can hold: a day-first date typed into a month-first box can
// make a year such as 62027, which would vanish from every report.
const DATE_RANGE = ' min="2000-01-01" max="2099-12-31"';


function showDayLine(event) {
  const input = event.target;
  if (input instanceof HTMLInputElement && input.type === 'date') {
    const line = input.parentElement?.querySelector('.date-line');
    if (line) line.textContent = dayLine(input.value);
  }
}

document.addEventListener('input', showDayLine, true);
document.addEventListener('change', showDayLine, true);

// Each distinct non-empty text once, in the order given.
function suggestionList(id, texts) {
  const distinct = [...new Set(texts.map((t) => textOf(t).trim()).filter(Boolean))];
  return `<datalist id="${id}">${distinct.map((t) => `<option value="${esc(t)}"></option>`).join('')}</datalist>`;
}

// Each option's value holds its text exactly: the browser would submit an option's shown
// text with its spaces collapsed, a name no record has.
function selectField(label, name, options, value = '', extra = '') {
  const chosen = textOf(value);
  const items = options.map((option) =>
    `<option value="${esc(option)}"${textOf(option) === chosen ? ' selected' : ''}>${esc(option)}</option>`).join('');
  return `<div class="field ${extra}"><label for="${fieldId(name)}">${label}</label>` +
    `<select id="${fieldId(name)}" name="${name}">${items}</select></div>`;
}

// A figure past any meaning (1e308 bags, and the amount it makes) is refused before
// anything changes: storage would keep Infinity, and a backup would write it as null.
// Takes numbers and records (whose number values are checked).
function finiteFigures(...items) {
  const bad = (v) => typeof v === 'number' && !Number.isFinite(v);
  if (items.some((item) => (isPlainObject(item) ? Object.values(item).some(bad) : bad(item)))) throw new Error('সঠিক পরিমাণ দিন');
}

// No farm counts past a million crore, in any unit: a figure beyond it is a slip of the
// keyboard (1e308), and the sums it makes would overflow. Checked before anything else
// of a save, in every form that takes figures.
const FIGURE_LIMIT = 1e12;

function figuresWithinBounds(form) {
  for (const input of form.querySelectorAll('input[type=number]')) {
    const text = input.value.trim();
    if (text !== '' && !(Math.abs(Number(text)) <= FIGURE_LIMIT)) throw new Error('সঠিক পরিমাণ দিন');
  }
}


async function del(list, id) {
  if (!confirm('এই তথ্য মুছবেন?')) return;
  try {
    await saveAndRedraw(() => { state[list] = state[list].filter((item) => item?.id !== id); }, 'মুছে ফেলা হয়েছে');
  } catch (error) {
    // The record is gone from memory but not from storage: the owner must know.
    toast(errorText(error), true);
  }
}

// A payment against a running account, the whole due by default: a buyer's collection,
// the farm's payment to a supplier. The account is looked up again at the save (another
// window may have changed or removed it); an amount above 0 and up to the due is paid.
// notice(account): the line above the inputs; amount: the input's label and default;
// extra: inputs after it; pay(account, amount, form): records the payment.
function paymentDialog({ title, list, id, missing, notice, amount: [label, amountOf], extra = '', pay }) {
  const account = records(list).find((r) => r.id === id);
  if (!account) return;
  modal(title,
    `<div class="notice full">${notice(account)}</div>` +
    field('তারিখ', 'date', today(), 'date') +
    field(label, 'amount', amountOf(account), 'number') + extra,
    (form) => {
      const now = records(list).find((r) => r.id === id);
      if (!now) throw new Error(missing);
      const amount = num(form.get('amount'));
      if (amount <= 0 || amount > num(now.due)) throw new Error('সঠিক পরিমাণ দিন');
      finiteFigures(amount, num(now.due) - amount);
      pay(now, amount, form);
    });
}

// The end of a save from a form of the page itself (the settings, the feed rates), which
// is not drawn again: the owner may go on typing. Its figures are checked, then the change
// (which may throw its refusal) is saved and confirmed, or the reason it was not is shown.
// True when saved.
async function saveForm(form, change, notice) {
  try {
    figuresWithinBounds(form);
    await changeFarm(change);
  } catch (error) {
    toast(errorText(error), true);
    return false;
  }
  toast(notice);
  return true;
}

// A whole farm in place of the one held: a demo reset, an empty start, a restore. What
// the backup folder has not taken yet is written first; the farm replaced leaves as a
// backup file first when asked; a save that fails leaves the farm as it was and says why.
// next() builds the new farm once the farm held is the stored one. True when replaced.
async function replaceWholeFarm(next, { backupFirst = false, untouched = false } = {}) {
  await writeWaitingChange();
  try {
    await changeFarm(() => {
      if (backupFirst) downloadBackup();
      replaceState(next());
      if (untouched) markUntouched();
    });
    return true;
  } catch (error) {
    toast(errorText(error), true);
    return false;
  }
}

// A change the owner confirms first (a cancel, a delete): asked, saved, redrawn and
// confirmed, or the reason it was not saved shown.
async function confirmedChange(question, change, notice = 'সংরক্ষণ হয়েছে') {
  if (!confirm(question)) return;
  try {
    await saveAndRedraw(change, notice);
  } catch (error) {
    toast(errorText(error), true);
  }
}

function toast(message, isError = false) {
  const notice = byId('toast');
  notice.textContent = message;
  notice.className = isError ? 'toast err' : 'toast';
  // Errors interrupt a screen reader; confirmations wait their turn.
  notice.setAttribute('role', isError ? 'alert' : 'status');
  notice.setAttribute('aria-live', isError ? 'assertive' : 'polite');
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => notice.classList.add('hidden'), NOTICE_MS);
}
