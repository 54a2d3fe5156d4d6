/* The two ways the page reaches the document's elements: by id, and from markup built as
   text. */

function byId(id) {
  return document.getElementById(id);
}

// The one element a piece of markup makes, to put in place of another.
function htmlElement(html) {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  return holder.firstElementChild;
}
