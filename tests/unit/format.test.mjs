import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext, pinClock } from './page-context.mjs';

const page = pageContext();

test('num reads only real non-zero numbers', () => {
  const cases = [
    ['""', 0], ['" "', 0], ['null', 0], ['undefined', 0], ['"abc"', 0], ['"1,200"', 0], ['"১২"', 0],
    ['"12 kg"', 0], ['-0', 0], ['NaN', 0], ['false', 0], ['({a: 1})', 0],
    ['({toString: 1})', 0], ['({toString: 1, valueOf: 2})', 0], ['[5]', 5],
    ['" 12 "', 12], ['"0x10"', 16], ['"0b11"', 3], ['"0o10"', 8], ['"-3.5"', -3.5], ['"1e3"', 1000],
    ['true', 1], ['"Infinity"', Infinity], ['"-Infinity"', -Infinity], ['7.25', 7.25],
  ];
  for (const [input, expected] of cases) {
    const got = page.run(`num(${input})`);
    assert.ok(Object.is(got, expected), `num(${input}) gave ${got}, expected ${expected}`);
  }
});

test('money, kg and pcs use bn-BD digits, lakh grouping and the unit behind', () => {
  const cases = [
    ['money(12500)', '১২,৫০০ ৳'],
    ['money(1234567.891)', '১২,৩৪,৫৬৭.৮৯১ ৳'],
    ['money(3.14159)', '৩.১৪২ ৳'],
    ['money(-12500)', '-১২,৫০০ ৳'],
    ['money(100000)', '১,০০,০০০ ৳'],
    ['money(-0)', '০ ৳'],
    ['money("abc")', '০ ৳'],
    ['money(0.0005)', '০.০০১ ৳'],
    ['money(0.0625)', '০.০৬৩ ৳'],
    ['money(999)', '৯৯৯ ৳'],
    ['money(Infinity)', '∞ ৳'],
    ['money("2500")', '২,৫০০ ৳'],
    ['kg(3200)', '৩,২০০ কেজি'],
    ['pcs(10000)', '১০,০০০ পিস'],
  ];
  for (const [code, expected] of cases) assert.equal(page.run(code), expected, code);
});

test('today is the computer\'s calendar day: the Dhaka day turns at local midnight', () => {
  const zone = process.env.TZ;
  process.env.TZ = 'Asia/Dhaka';
  try {
    const clocked = pageContext();
    for (const [instant, day] of [
      ['2026-06-08T23:59:00+06:00', '2026-06-08'],
      ['2026-06-09T00:00:00+06:00', '2026-06-09'],
      ['2026-06-09T05:59:00+06:00', '2026-06-09'],
      ['2026-12-31T23:30:00Z', '2027-01-01'],
    ]) {
      pinClock(clocked, instant);
      assert.equal(clocked.run('today()'), day, instant);
    }
  } finally {
    if (zone === undefined) delete process.env.TZ; else process.env.TZ = zone;
  }
});

test('uid: prefix, eight-character base-36 time, five-character random tail', () => {
  const clocked = pageContext();
  pinClock(clocked, '2026-06-08T10:00:00Z');
  const [a, b] = clocked.json('[uid("P"), uid("P")]');
  const time = Date.parse('2026-06-08T10:00:00Z').toString(36);
  assert.match(a, new RegExp(`^P-${time}-[0-9a-z]{1,5}$`));
  assert.equal(time.length, 8);
  assert.equal(a.split('-')[1], b.split('-')[1]);
  assert.notEqual(a, b);
  assert.match(page.run('uid("PAY")'), /^PAY-[0-9a-z]{8}-[0-9a-z]{1,5}$/);
});

test('fmtDate shows the stored day and leaves other texts alone', () => {
  const cases = [
    ['"2026-06-08"', '০৮ জুন, ২০২৬'],
    ['"2026-01-22"', '২২ জানু, ২০২৬'],
    ['""', ''], ['undefined', ''], ['null', ''], ['0', ''],
    ['"08/06/2026"', '08/06/2026'], ['"2026-6-8"', '2026-6-8'], ['"2026-02-30"', '2026-02-30'],
    ['"<b>8 জুন</b>"', '&lt;b&gt;8 জুন&lt;/b&gt;'],
  ];
  for (const [input, expected] of cases) assert.equal(page.run(`fmtDate(${input})`), expected, input);
});

test('fmtDate gives the same day west and east of UTC', () => {
  const saved = process.env.TZ;
  try {
    for (const zone of ['America/Bogota', 'Asia/Dhaka', 'Pacific/Kiritimati', 'Etc/GMT+11']) {
      process.env.TZ = zone;
      assert.equal(pageContext().run('fmtDate("2026-06-08")'), '০৮ জুন, ২০২৬', zone);
    }
  } finally {
    if (saved === undefined) delete process.env.TZ; else process.env.TZ = saved;
  }
});

test('esc replaces exactly the five markup characters, once', () => {
  assert.equal(page.run('esc(null)'), '');
  assert.equal(page.run('esc(undefined)'), '');
  assert.equal(page.run('esc(0)'), '0');
  assert.equal(page.run('esc(1234.5)'), '1234.5');
  assert.equal(page.run('esc({toString: 1, n: "<b>"})'), '{&quot;toString&quot;:1,&quot;n&quot;:&quot;&lt;b&gt;&quot;}', 'an object shows as its JSON text');
  assert.equal(page.run(`esc("a&b<c>d\\"e'f মাছ \`g\` =h")`), 'a&amp;b&lt;c&gt;d&quot;e&#39;f মাছ `g` =h');
  assert.equal(page.run('esc("&amp;")'), '&amp;amp;');
});

test('sum adds num of each picked value in list order', () => {
  assert.equal(page.run('sum([], (x) => x)'), 0);
  assert.equal(page.run('sum([{a: "5"}, {a: "x"}, {a: 7}, {}], (r) => r.a)'), 12);
  assert.equal(page.run('sum([0.1, 0.2], (x) => x)'), 0.1 + 0.2);
});
