/* One way to wire a button the pages draw: data-action names what it does (a dialog, or
   an action of a page), and data-id, data-list or data-name what it does it to. One
   listener serves them all; the frame's specified data-page and data-act buttons keep
   their own. Buttons carry data attributes, never inline script, so that no record text
   can reach code: an action is always a name this page wrote. */

// A button of the pages: what it does, and (for a row's button) the record it does it to.
function actionButton(action, label, kind = 'secondary', record) {
  const id = record === undefined ? '' : ` data-id="${esc(record.id)}"`;
  return `<button type="button" class="${kind}" data-action="${action}"${id}>${label}</button>`;
}

function onActionClick(event) {
  const button = event.target.closest('[data-action]');
  if (!button || !started) return;
  const { action, id, list, name } = button.dataset;
  if (action === 'del') del(list, id);
  else openDialog(action, name ?? id);
}

document.addEventListener('click', onActionClick);
