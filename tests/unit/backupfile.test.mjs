import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const page = pageContext();

test('the file built in slices is the backup button\'s text; the automatic file ends with its identity and stamp', async () => {
  const farms = ['{}', '{ a: [] }', '{ a: [null, 1, "x", [], {}, [1, [2]], { b: { c: [] } }] }', 'seed()',
    '{ t: "ক\\"\\\\\\n<", gone: undefined, f() {}, list: [{ u: undefined, g: () => 1 }, undefined] }',
    '{ big: Array.from({ length: 1500 }, (_, i) => ({ id: i, k: [i, String(i)] })) }'];
  for (const farm of farms) {
    const [sliced, whole] = await page.run(`(async () => { const f = ${farm}; return [(await backupChunks(f)).join(''), backupText(f)]; })()`);
    assert.equal(sliced, whole, farm);
  }
  const auto = JSON.parse(await page.run(`(async () => { const f = { farmId: "x1", ponds: [], zoom: 1 };
    return (await backupChunks(f, undefined, fileEnd(f, 1781503200000))).join(''); })()`));
  assert.deepEqual(Object.keys(auto), ['ponds', 'zoom', 'farmId', 'savedAt']);
  assert.equal(auto.savedAt, 1781503200000);
  let pauses = 0;
  page.context.countPause = async () => { pauses++; };
  await page.run('backupChunks({ big: Array.from({ length: 1000 }, (_, i) => i) }, countPause)');
  assert.equal(pauses, 5, 'a pause every 200 records');
});

test('a file\'s identity and stamp, read from its end or its whole text', () => {
  const layout = (farm) => JSON.stringify(farm, null, 2);
  const cases = [
    [layout({ ponds: [], farmId: 'a1', savedAt: 5 }), { id: 'a1', savedAt: 5 }],
    [layout({ ponds: [], farmId: 'a"2' }), { id: 'a"2', savedAt: 0 }],
    [layout({ farmId: 'a3', ponds: [{ id: 'p1' }] }), { id: 'a3', savedAt: 0 }],
    // The stamp is read where the page writes it, after the identity.
    [layout({ ponds: [], savedAt: 7, farmId: 'a4' }), { id: 'a4', savedAt: 0 }],
    [JSON.stringify({ ponds: [], farmId: 'a5', savedAt: 9 }), { id: 'a5', savedAt: 9 }],
    [layout({ ponds: [], farmId: 'a6', savedAt: 'soon' }), { id: 'a6', savedAt: 0 }],
    [layout({ ponds: [], farmId: 'a7', savedAt: -3 }), { id: 'a7', savedAt: 0 }],
    [layout({ ponds: [] }), { id: '', savedAt: 0 }],
    ['not json', { id: '', savedAt: 0 }],
  ];
  for (const [text, expected] of cases) {
    const tail = JSON.stringify(text.slice(-400));
    const mark = page.json(`endMark(${tail}) ?? wholeMark(${JSON.stringify(text)})`);
    assert.deepEqual(mark, expected, text);
  }
});

test('whose file: the identity decides, the names this profile wrote only for files without one', () => {
  const cases = [
    [{ id: 'mine' }, 'n1', ['n1'], true], [{ id: 'mine' }, 'n2', [], true],
    [{ id: 'theirs' }, 'n1', ['n1'], false], [{ id: '' }, 'n1', ['n1'], true],
    [{ id: '' }, 'n2', ['n1'], false], [{ id: '' }, 'n1', null, false],
  ];
  for (const [mark, name, names, expected] of cases) {
    assert.equal(page.run(`isFarmsFile(${JSON.stringify(mark)}, "${name}", "mine", ${JSON.stringify(names)})`), expected, JSON.stringify([mark, name, names]));
  }
});

test('the newest save first, then files without a stamp by their day', () => {
  const files = [
    { day: '2026-06-20', savedAt: 0 }, { day: '2026-06-14', savedAt: 300 }, { day: '2026-06-16', savedAt: 0 },
    { day: '2026-06-15', savedAt: 200 }, { day: '2026-06-21', savedAt: 100 },
  ];
  assert.deepEqual(page.json(`${JSON.stringify(files)}.sort(byNewestSave).map((f) => f.day)`),
    ['2026-06-14', '2026-06-15', '2026-06-21', '2026-06-20', '2026-06-16']);
});

test('thirty of this farm\'s files are kept by the dates in their names; today\'s, later ones and others\' stay', () => {
  const files = [{ name: 'ahead', day: '2026-07-01', ours: true }, { name: 'theirs', day: '2026-06-14', ours: false }];
  for (let d = 0; d < 35; d++) files.push({ name: 'ours' + d, day: new Date(Date.UTC(2026, 5, 15 - d)).toISOString().slice(0, 10), ours: true });
  files.sort((a, b) => (a.day < b.day ? 1 : -1));
  const gone = page.json(`autoFilesToRemove(${JSON.stringify(files)}, "2026-06-15")`);
  const kept = files.filter((f) => f.ours && f.day <= '2026-06-15' && !gone.includes(f.name));
  assert.equal(kept.length, 30);
  assert.ok(gone.every((name) => name.startsWith('ours')));
  assert.deepEqual(gone, ['ours30', 'ours31', 'ours32', 'ours33', 'ours34'], 'the oldest go');
  assert.ok(!gone.includes('ahead') && !gone.includes('theirs'));
});

test('a burst of changes waits 5 s after its last, and never a minute past its first; a cut write\'s leftovers are known', () => {
  const cases = [[1000, 1000, 5000], [30000, 1000, 5000], [57000, 1000, 4000], [61000, 1000, 0], [90000, 1000, 0]];
  for (const [now, since, delay] of cases) assert.equal(page.run(`autoWriteDelay(${now}, ${since})`), delay, `${now} ${since}`);
  const names = [
    ['pondrix-auto-writing.tmp', true], ['pondrix-auto-writing.tmp.crswap', true], ['pondrix-auto-writing.tmp.a1.crswap', true],
    ['pondrix-auto-2026-06-15.json.crswap', true], ['pondrix-auto-2026-06-15.json.b3.crswap', true],
    ['pondrix-auto-2026-06-15.json', false], ['notes.crswap', false], ['pondrix-backup-2026-06-15.json.crswap', false],
  ];
  for (const [name, leftover] of names) assert.equal(page.run(`isWriteLeftover(${JSON.stringify(name)})`), leftover, name);
  assert.equal(page.run('autoFileName("2026-06-15")'), 'pondrix-auto-2026-06-15.json');
});
