/* The one name comparison. Records keep their names as typed; every comparison of two
   names, and every look-up by name, goes through nameKey. Never reads the farm. */

// The one way two names are the same: a name typed twice on different keyboards (য় as one
// code point or as য with its dot; ড়, ঢ় likewise), or with spaces around or doubled inside,
// or with marks that show nothing (joiners, zero-width spaces, direction marks), is still
// one name. Records keep the name as typed; only comparisons go through this.
function nameKey(value) {
  const text = textOf(value);
  let key = NAME_KEYS.get(text);
  if (key === undefined) {
    // A ten-year log names the same few ponds and feeds tens of thousands of times.
    if (NAME_KEYS.size > 5000) NAME_KEYS.clear();
    NAME_KEYS.set(text, (key = text.replace(INVISIBLE_MARKS, '').normalize('NFC').trim().replace(/\s+/g, ' ')));
  }
  return key;
}
const NAME_KEYS = new Map();
const INVISIBLE_MARKS = /[\u200B-\u200F\u202A-\u202E\u2060-\u2064\u2066-\u2069\uFEFF]/g;

function sameName(a, b) {
  return nameKey(a) === nameKey(b);
}

// The first of the records given whose name is the same as the one given.
function namedIn(list, name) {
  const wanted = nameKey(name);
  return list.find((r) => nameKey(r.name) === wanted);
}
