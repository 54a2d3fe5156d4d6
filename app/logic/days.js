/* Calendar days: texts YYYY-MM-DD, in the computer's own calendar. Only today() reads
   the clock; everything else is worked out from the days it is given. */

// The computer's own calendar day. Fish is sold at the depots before dawn, and a
// sale made at 05:00 belongs to that morning's date, as the clock in the frame and
// the report periods already say.
function today() {
  return localDay(new Date());
}

// YYYY-MM-DD of a moment in the computer's time zone.
function localDay(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

// A stored value that is a date text YYYY-MM-DD (periods and months group by it).
function isDayText(value) {
  return typeof value === 'string' && ISO_DAY.test(value);
}

// Stored records in the order of their dates, as texts compare.
function byDate(a, b) {
  return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
}

// The day so many days after (before, when negative) a day text, counted on the calendar
// alone. A text no calendar has (a restored file's month 13) stays as it is.
function shiftDay(day, days) {
  const time = Date.parse(day);
  return Number.isNaN(time) ? day : new Date(time + days * 86400000).toISOString().slice(0, 10);
}

// Calendar days from one day text to another (negative when it comes before).
function daysBetween(from, to) {
  return Math.round((Date.parse(to) - Date.parse(from)) / 86400000);
}

// The first day of each of the twelve months up to the one of `now`, that one last.
function lastTwelveMonths(now) {
  return Array.from({ length: 12 }, (_, i) => new Date(now.getFullYear(), now.getMonth() - 11 + i, 1));
}

const WEEKDAYS = ['রবিবার', 'সোমবার', 'মঙ্গলবার', 'বুধবার', 'বৃহস্পতিবার', 'শুক্রবার', 'শনিবার'];

// "শনিবার, ০৫ জুন, ২০২৭": the day a date input holds, with its weekday; nothing for no day.
function dayLine(value) {
  const text = textOf(value);
  if (!isDayText(text)) return '';
  return `${WEEKDAYS[new Date(text + 'T00:00:00Z').getUTCDay()]}, ${fmtDate(text)}`;
}
