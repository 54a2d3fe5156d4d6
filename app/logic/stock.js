/* Stock arithmetic: what a purchase makes of a store's price, what a feeding leaves in it
   and what it costs, and which expenses are purchases. Figures in, figures out; never
   reads `state`. */

// What a unit in store is worth after a purchase: the stock and the purchase weighted by
// their quantities, so feed used later is costed at what it cost, not at the last price.
// An empty store (or one below empty) takes the purchase's price.
function averagePrice(held, heldPrice, bought, price) {
  const [quantity, value] = [num(held), num(heldPrice)];
  if (quantity <= 0) return price;
  return twoDecimals((quantity * value + bought * price) / (quantity + bought));
}

// Bags left after a feeding, to two decimals and never below 0. With no weight per
// bag there is nothing to convert, and the stock stays as it was.
function bagsAfterFeeding(feed, quantity) {
  const bags = num(feed.bags);
  const perBag = num(feed.kgPerBag);
  const left = perBag ? bags - quantity / perBag : bags;
  return Math.max(0, twoDecimals(left));
}

// What that many kilograms of a feed cost at its price per bag; 0 with no weight per bag.
function feedingCost(feed, quantity) {
  const perBag = num(feed.kgPerBag);
  return perBag > 0 ? twoDecimals(quantity * num(feed.buyPrice) / perBag) : 0;
}

// The titles the purchase dialogs give their expenses begin so.
const [FEED_PURCHASE, FRY_PURCHASE] = ['খাদ্য ক্রয় — ', 'পোনা ক্রয় — '];
const PURCHASE_TITLES = [FEED_PURCHASE, FRY_PURCHASE];

function isPurchase(expense) {
  return Object.hasOwn(expense, 'paid') || PURCHASE_TITLES.some((t) => textOf(expense.title).startsWith(t));
}
