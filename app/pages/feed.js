/* Feed in stock, counted in bags; a feed at or below the low-stock limit is marked. */

function isLowFeed(feed) {
  return num(feed.bags) <= num(state.settings.lowStock);
}

function renderFeed(el) {
  setActions(addButton('feedForm', '+ খাদ্য স্টক'));
  const daysLeft = feedDaysLeft();
  el.innerHTML = cards(records('feed'), (f) => {
    const low = isLowFeed(f);
    const fill = Math.max(0, Math.min(100, num(f.bags) * 5));
    return `<div class="stock-card${low ? ' low' : ''}">
      <div class="info-line"><b>${esc(f.name)}</b>${low ? '<span class="tag warn">LOW</span>' : ''}</div>
      <div class="big">${localeNumber(f.bags)} <span style="font-size:11px;font-weight:400">বস্তা</span></div>
      <div class="small">${esc(f.kgPerBag)} কেজি/বস্তা • কেনা ${money(f.buyPrice)}</div>
      ${daysLeft.has(f) ? `<div class="small feed-days">আর প্রায় ${localeNumber(daysLeft.get(f))} দিন</div>` : ''}
      <div class="bar"><div style="width:${fill}%;background:${low ? 'var(--amber)' : 'var(--teal)'}"></div></div>
      ${actionRow(purchaseButton('feedPurchaseForm', f) + rowButtons('feedForm', 'feed', f))}
    </div>`;
  });
}

function feedForm(id) {
  recordDialog({
    list: 'feed', prefix: 'FD', id, named: true, titles: ['খাদ্য স্টক যোগ', 'খাদ্য সম্পাদনা'],
    missing: 'খাদ্য পাওয়া যায়নি',
    defaults: () => ({ name: '', bags: 0, kgPerBag: 25, buyPrice: 0 }),
    inputs: [
      recordInput('খাদ্যের নাম', 'name'),
      recordInput('বস্তা', 'bags', 'number'),
      recordInput('কেজি/বস্তা', 'kgPerBag', 'number'),
      recordInput('কেনা দাম/বস্তা', 'buyPrice', 'number'),
    ],
  });
}
