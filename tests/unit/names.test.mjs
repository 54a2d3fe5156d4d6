import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const page = pageContext();

test('one name however typed: composed or not, spaced, or with marks that show nothing', () => {
  const same = [
    ['"রুই"', '" রুই  "'],
    ['"বড় পুকুর"', '"বড\\u09BC  পুকুর"'],
    ['"করিম ফিড"', '"করিম\\u200D ফিড"'],
    ['"করিম ফিড"', '"ক\\u200Bরিম\\u200C ফিড\\uFEFF"'],
    ['"করিম ফিড"', '"\\u200Fকরিম ফিড\\u202C"'],
    ['"Akij"', '"\\u2066Ak\\u2060ij\\u2069"'],
  ];
  for (const [a, b] of same) assert.equal(page.run(`sameName(${a}, ${b})`), true, `${a} = ${b}`);
  for (const [a, b] of [['"রুই"', '"রুই২"'], ['"Akij"', '"akij"'], ['"a b"', '"ab"']]) {
    assert.equal(page.run(`sameName(${a}, ${b})`), false, `${a} ≠ ${b}`);
  }
  assert.equal(page.run('nameKey("\\u200B\\u200C\\u200D \\u00A0")'), '', 'nothing left to name');
});

test('a look-up by name finds the first record of that name, however typed', () => {
  const list = '[{ id: 1, name: "রুই" }, { id: 2, name: "কাতলা" }, { id: 3, name: "রুই " }]';
  const cases = [['"রুই"', 1], ['"  কাতলা"', 2], ['"ক\\u200Dাতলা"', 2], ['"মৃগেল"', undefined], ['""', undefined]];
  for (const [name, id] of cases) assert.equal(page.run(`namedIn(${list}, ${name})?.id`), id, name);
});
