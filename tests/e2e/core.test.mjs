import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, FILE_URL } from './browser.mjs';

test('the built page runs the data core from a file address', async () => {
  const b = await openBrowser({ timezoneId: 'Asia/Dhaka' });
  try {
    await b.page.clock.setFixedTime(new Date('2026-06-07T23:59:00Z')); // 05:59 in Dhaka, 8 June
    await b.page.goto(FILE_URL);
    const got = await b.page.evaluate(() => ({
      money: [money(1234567.891), money(-0), money(0.0005), money(100000)],
      date: fmtDate('2026-06-08'), other: fmtDate('08/06/2026'),
      nums: ['', ' ', null, 'abc', '1,200', '১২', ' 12 ', '0x10'].map(num),
      today: today(), uid: uid('P'), esc: esc(`<a href="x">'&'</a>`), sum: sum(['5', 'x', 7], (v) => v),
      ponds: state.ponds.length, fishKg: sum(state.fish, (f) => f.kg),
    }));
    assert.deepEqual(got.money, ['১২,৩৪,৫৬৭.৮৯১ ৳', '০ ৳', '০.০০১ ৳', '১,০০,০০০ ৳']);
    assert.equal(got.date, '০৮ জুন, ২০২৬');
    assert.equal(got.other, '08/06/2026');
    assert.deepEqual(got.nums, [0, 0, 0, 0, 0, 0, 12, 16]);
    assert.equal(got.today, '2026-06-08');
    assert.match(got.uid, /^P-[0-9a-z]{8}-/);
    assert.equal(got.esc, '&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;');
    assert.equal(got.sum, 12);
    assert.equal(got.ponds, 8);
    assert.equal(got.fishKg, 15000);
  } finally {
    await b.close();
  }
});

test('dates show the stored day west of UTC too', async () => {
  const b = await openBrowser({ timezoneId: 'America/Bogota' });
  try {
    await b.page.goto(FILE_URL);
    assert.equal(await b.page.evaluate(() => fmtDate('2026-06-08')), '০৮ জুন, ২০২৬');
  } finally {
    await b.close();
  }
});
