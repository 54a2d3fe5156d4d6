/* The whole farm on one screen, over every record with no period or filter.
   "Collected" is what was paid at the sales; later collections lower the dues instead. */

function reportLine(label, value, color) {
  const style = color ? ` style="color:${color}"` : '';
  return `<div class="reportline"><span>${label}</span><b${style}>${value}</b></div>`;
}

function reportBox(heading, lines) {
  return `<div class="card reportbox"><h3>${heading}</h3>${lines.join('')}</div>`;
}

function renderReports(el) {
  const sales = sum(records('sales'), (s) => s.total);
  const expenses = sum(records('expenses'), (e) => e.amount);
  const bySpecies = records('fish').map((f) =>
    reportLine(esc(f.name), money(sum(records('sales').filter((s) => s.fish === f.name), (s) => s.total))));
  const byCategory = expenseTotals().map(([category, total]) => reportLine(esc(category), money(total)));
  el.innerHTML = `<div class="grid g3">
      ${reportBox('বিক্রয় সারাংশ', [
        reportLine('মোট বিক্রয়', money(sales)),
        reportLine('আদায়', money(sum(records('sales'), (s) => s.paid))),
        reportLine('বাকি', money(sum(records('customers'), (c) => c.due))),
      ])}
      ${reportBox('লাভ-ক্ষতি', [
        reportLine('বিক্রয়', money(sales)),
        reportLine('খরচ', money(expenses), 'var(--red)'),
        reportLine('নিট', money(sales - expenses), 'var(--lime)'),
      ])}
      ${reportBox('স্টক সামারি', [
        reportLine('মাছ', kg(sum(records('fish'), (f) => f.kg))),
        reportLine('পোনা', pcs(sum(records('fry'), (f) => f.qty))),
        reportLine('খাদ্য প্রয়োগ খরচ', money(sum(records('feeding'), (f) => f.cost))),
      ])}
    </div>
    <div class="grid g2" style="margin-top:10px">
      <div class="card"><h3>মাছ অনুযায়ী বিক্রয়</h3>${bySpecies.join('')}</div>
      <div class="card"><h3>খরচ বিশ্লেষণ</h3>${byCategory.join('')}</div>
    </div>`;
  setActions('<button type="button" class="primary" id="printReport">পিডিএফ/প্রিন্ট</button>' +
    '<button type="button" class="secondary" id="exportSales">CSV এক্সপোর্ট</button>');
  byId('printReport').onclick = () => window.print();
  byId('exportSales').onclick = () => exportCSV();
}
