import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const page = pageContext();
const lines = (code) => page.json(`${code}.map((e) => [e.date, e.kind, e.charge, e.paid, e.change])`);

test('a customer\'s ledger: sales before collections on a day, a cancel as a line of its own on its day', () => {
  const farm = {
    sales: [
      { id: 's2', date: '2026-06-02', customerId: 'c1', invoice: 'SA-2', fish: 'রুই', qty: 5, total: 500, paid: 0, due: 500, cancelled: '2026-06-05', cancelReason: 'ভুল' },
      { id: 's1', date: '2026-06-03', customerId: 'c1', invoice: 'SA-1', fish: 'রুই', qty: 10, total: 1000, paid: 400, due: 600 },
      { id: 's3', date: '2026-06-01', customerId: 'c2', invoice: 'SA-3', total: 99, paid: 0, due: 99 },
    ],
    payments: [
      { id: 'a', customerId: 'c1', date: '2026-06-03', amount: 200 },
      { id: 'b', customerId: 'c1', date: '2026-06-04', amount: 100, cancelled: '2026-06-06' },
    ],
  };
  assert.deepEqual(lines(`ledgerEntriesOf(${JSON.stringify(farm)}, { id: "c1" })`), [
    ['2026-06-02', 0, 500, 0, 500], ['2026-06-03', 0, 1000, 400, 600], ['2026-06-03', 1, null, 200, -200],
    ['2026-06-04', 1, null, 100, -100], ['2026-06-05', 2, -500, 0, -500], ['2026-06-06', 2, null, -100, 100],
  ]);
  assert.equal(page.run(`ledgerEntriesOf(${JSON.stringify(farm)}, { id: "c1" })[4].text`), 'চালান SA-2 বাতিল — ভুল');
});

test('a supplier\'s ledger: purchases by id, older ones by name paid in full, payments with their note and cancels', () => {
  const farm = {
    expenses: [
      { date: '2026-06-02', title: 'খাদ্য ক্রয় — ভাসমান', amount: 300, paid: 0, supplierId: 'su1', cancelled: true, cancelDate: '2026-06-03' },
      { date: '2026-06-01', title: 'খাদ্য ক্রয় — ভাসমান', amount: 2400, paid: 1000, supplierId: 'su1' },
      { date: '2026-05-01', title: 'খাদ্য ক্রয় — খৈল', amount: 500, note: ' করিম  ফিড' },
      { date: '2026-05-02', title: 'মজুরি', amount: 800, note: 'করিম ফিড' },
      { date: '2026-05-03', title: 'খাদ্য ক্রয় — খৈল', amount: 700, paid: 700, supplierId: 'su2', note: 'করিম ফিড' },
    ],
    supplierPayments: [
      { supplierId: 'su1', date: '2026-06-04', amount: 700, note: 'নগদ' },
      { supplierId: 'su1', date: '2026-06-05', amount: 50, note: '', cancelled: '2026-06-06' },
    ],
  };
  const supplier = '{ id: "su1", name: "করিম ফিড" }';
  assert.deepEqual(lines(`supplierLedgerEntriesOf(${JSON.stringify(farm)}, ${supplier})`), [
    ['2026-05-01', 0, 500, 500, 0], ['2026-06-01', 0, 2400, 1000, 1400], ['2026-06-02', 0, 300, 0, 300],
    ['2026-06-03', 2, -300, 0, -300], ['2026-06-04', 1, null, 700, -700], ['2026-06-05', 1, null, 50, -50], ['2026-06-06', 2, null, -50, 50],
  ]);
  assert.equal(page.run(`supplierLedgerEntriesOf(${JSON.stringify(farm)}, ${supplier})[4].text`), 'সরবরাহকারীকে পরিশোধ — নগদ');
});
