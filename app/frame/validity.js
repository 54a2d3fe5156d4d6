/* The browser's own input checks, in Bengali whatever language the browser speaks.
   The message is set as the check fails and cleared as soon as the input changes, so
   a corrected value is judged afresh. */

function validityText(input) {
  const v = input.validity;
  if (input.type === 'date' && (v.badInput || v.rangeUnderflow || v.rangeOverflow)) return 'সঠিক তারিখ দিন';
  // Text a number input cannot read leaves its value empty: that is no empty input.
  if (v.badInput) return 'সঠিক সংখ্যা লিখুন';
  if (v.valueMissing) return 'এই ঘরটি পূরণ করুন';
  if (v.rangeUnderflow) return 'সঠিক পরিমাণ দিন';
  return '';
}

function inOwnForms(input) {
  return input instanceof HTMLInputElement && !!input.closest('#modalForm, #settingsForm');
}

// A message of our own makes the input invalid by itself, so it is taken off before the
// browser's checks are read again (reading the flags fires no event).
function onInvalid(event) {
  const input = event.target;
  if (!inOwnForms(input)) return;
  input.setCustomValidity('');
  const text = validityText(input);
  if (text) input.setCustomValidity(text);
}

function onEdited(event) {
  if (inOwnForms(event.target)) event.target.setCustomValidity('');
}

document.addEventListener('invalid', onInvalid, true);
document.addEventListener('input', onEdited, true);
document.addEventListener('change', onEdited, true);
