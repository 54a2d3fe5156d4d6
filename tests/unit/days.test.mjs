import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext, pinClock } from './page-context.mjs';

const page = pageContext();

test('a day moves on the calendar alone, across months, years and leap days; a text no calendar has stays', () => {
  const cases = [
    ['2026-06-15', 1, '2026-06-16'], ['2026-06-30', 1, '2026-07-01'], ['2026-12-31', 1, '2027-01-01'],
    ['2028-03-01', -1, '2028-02-29'], ['2027-03-01', -1, '2027-02-28'], ['2026-05-01', -60, '2026-03-02'],
    ['2026-06-15', 0, '2026-06-15'], ['2026-13-01', 1, '2026-13-01'], ['কাল', 3, 'কাল'],
  ];
  for (const [day, by, expected] of cases) assert.equal(page.run(`shiftDay(${JSON.stringify(day)}, ${by})`), expected, `${day} ${by}`);
});

test('today is the computer\'s local day; the twelve months end with the current one', () => {
  const local = pageContext();
  pinClock(local, '2026-06-15T23:30:00Z');
  assert.equal(local.run('today()'), local.run('localDay(new Date())'));
  const months = page.json('lastTwelveMonths(new Date(2026, 1, 10)).map((d) => localDay(d))');
  assert.equal(months.length, 12);
  assert.deepEqual([months[0], months[10], months[11]], ['2025-03-01', '2026-01-01', '2026-02-01']);
});

test('records sort by their date texts; the date line names the weekday of a real day only', () => {
  assert.deepEqual(page.json('[{ date: "2026-06-02" }, { date: "2026-05-30" }, { date: "2026-06-01" }].sort(byDate).map((r) => r.date)'),
    ['2026-05-30', '2026-06-01', '2026-06-02']);
  assert.equal(page.run('dayLine("2027-06-05")'), 'শনিবার, ০৫ জুন, ২০২৭');
  for (const value of ['""', '"2027-6-5"', 'null', '12']) assert.equal(page.run(`dayLine(${value})`), '', value);
  assert.equal(page.run('isDayText("2026-06-15")'), true);
  assert.equal(page.run('isDayText(20260615)'), false);
});
