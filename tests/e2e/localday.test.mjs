import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText, restore, downloaded } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// The farm's PC keeps Bangladesh time.
const DHAKA = { timezoneId: 'Asia/Dhaka' };

test('before dawn in Dhaka the day is already the new one', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-08T23:00:00Z')); // 05:00 on 9 June
  await start(b, urls.file);
  assert.equal(await p.evaluate(() => today()), '2026-06-09');
  await p.click('#quickSale');
  assert.equal(await p.inputValue('#modalForm [name=date]'), '2026-06-09');
  await fillDialog(p, { qty: '10', rate: '300', paid: '0' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  assert.deepEqual(await p.locator('.stat').first().evaluate((c) =>
    [c.querySelector('.value').textContent, c.querySelector('.sub').textContent]), ['৩,০০০ ৳', '1টি চালান']);
  assert.equal(await text(p, '#rightSummary .sumline:first-child'), 'আজকের বিক্রয়\n৩,০০০ ৳');
  const file = await downloaded(p, () => p.click('#backupBtn'));
  assert.equal(file.name, 'pondrix-backup-2026-06-09.json');
  assert.match(await text(p, '#backupState'), /০৯ জুন, ২০২৬/);

  await p.clock.setFixedTime(new Date('2026-06-08T17:59:00Z')); // 23:59 on 8 June
  assert.equal(await p.evaluate(() => today()), '2026-06-08');
}, DHAKA));

test('a restore asks first and backs up the farm it replaces', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.ponds[0].name = 'আগের খামার'; });
  const other = JSON.stringify({ ponds: [{ id: 'n', name: 'নতুন খামার' }] });
  const before = await stored(p);

  // Cancelled: no notice, no file, nothing changed.
  const downloads = [];
  const count = (d) => downloads.push(d);
  p.on('download', count);
  const asked = [];
  p.once('dialog', (d) => { asked.push(d.message()); d.dismiss(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.setInputFiles('#restoreInput', { name: 'backup.json', mimeType: 'application/json', buffer: Buffer.from(other) });
  await p.waitForFunction(() => byId('restoreInput').value === '');
  assert.deepEqual(asked, ['বর্তমান সব তথ্য এই ব্যাকআপের তথ্য দিয়ে বদলে যাবে। আগে বর্তমান তথ্যের একটি ব্যাকআপ নামানো হবে। চালিয়ে যাবেন?']);
  assert.equal(await p.locator('#toast.hidden').count(), 1);
  assert.deepEqual(await stored(p), before);
  assert.equal(await p.evaluate(() => state.ponds[0].name), 'আগের খামার');
  assert.deepEqual(downloads, []);
  p.off('download', count);

  // Confirmed: the file the backup button makes of the old farm comes first.
  const button = await downloaded(p, () => p.click('#backupBtn'));
  const [saved, notice] = await Promise.all([downloaded(p, async () => {}), restore(p, other)]);
  assert.equal(notice, 'রিস্টোর সম্পন্ন');
  assert.equal(saved.name, button.name);
  assert.ok(saved.bytes.equals(button.bytes), 'byte for byte the backup button\'s file');
  assert.equal(JSON.parse(saved.bytes).ponds[0].name, 'আগের খামার');
  assert.equal((await stored(p)).db.ponds[0].name, 'নতুন খামার');

  // The same file again at once: asked again, and restored again.
  await p.evaluate(() => { state.ponds[0].name = 'বদলানো'; });
  assert.equal(await restore(p, other), 'রিস্টোর সম্পন্ন');
  assert.equal(await p.evaluate(() => state.ponds[0].name), 'নতুন খামার');

  // A file that is no backup is refused without a question.
  p.once('dialog', (d) => { asked.push(d.message()); d.dismiss(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.setInputFiles('#restoreInput', { name: 'x.json', mimeType: 'application/json', buffer: Buffer.from('{"ponds": 1}') });
  assert.equal(await toastText(p), 'ব্যাকআপ ফাইল সঠিক নয়');
  assert.equal(asked.length, 1);
  p.removeAllListeners('dialog');
}));
