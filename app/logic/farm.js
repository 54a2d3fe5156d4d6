/* The farm's shape, written once: what each list holds, how a record says it is
   cancelled, and the repair every load, restore and save runs. A farm is one open JSON
   tree: keys the program does not know travel along untouched at every level, and values
   keep the type they were stored with. The functions here take the farm they work on;
   they never read `state`, the document, storage or the clock. */

/**
 * @typedef {object} FarmState
 * @property {number} [version] 1 in the demo farm; never read, never added
 * @property {Settings} settings completed from the defaults by the repair
 * @property {Pond[]} ponds
 * @property {FishStock[]} fish
 * @property {FryStock[]} fry
 * @property {FeedStock[]} feed
 * @property {FeedingEntry[]} feeding
 * @property {MedicineEntry[]} medicine
 * @property {Customer[]} customers
 * @property {Sale[]} sales
 * @property {Expense[]} expenses
 * @property {Payment[]} payments
 * @property {Stocking[]} [stockings] from the farm's first stocking on
 * @property {Sampling[]} [samplings] from its first sampling on
 * @property {Harvest[]} [harvests] from its first harvest on
 * @property {Supplier[]} [suppliers] from its first supplier on
 * @property {SupplierPayment[]} [supplierPayments] from its first payment to a supplier on
 * @property {string} [farmId] the farm's identity in its backup folder, from its first write there;
 *   a reset or an empty start makes a farm without one
 *
 * @typedef {object} Settings
 * @property {string} farmName
 * @property {string} address
 * @property {string} owner
 * @property {string} phone
 * @property {number} lowStock bags at or below which a feed is low
 * @property {number} pondLease taka a month; shown on the settings page only
 * @property {string} theme "dark"
 * @property {{upTo: number|null, rate: number}[]} [feedRates] the feeding table: up to a weight in
 *   grams, the day's feed as % of body weight; seven bands, the last open (upTo null)
 *
 * Every record has an `id` text, unique within its list from a restore on. Every list
 * holds its newest record first.
 *
 * @typedef {object} Pond
 * @property {string} name @property {number} area শতক @property {number} depth feet
 * @property {number} fishKg kg standing; set from its running crop once it has one
 * @property {string} stockDate day text @property {string} owner @property {string} status one of POND_STATUSES
 *
 * @typedef {object} FishStock
 * @property {string} name species @property {number} kg in stock @property {number} avgWeight kg of one fish
 * @property {number} price taka per kg @property {string} pond free text naming ponds
 *
 * @typedef {object} FryStock
 * @property {string} name species @property {number} qty pieces @property {string} size free text
 * @property {number} price taka per piece, the stock's average after purchases @property {string} hatchery
 *
 * @typedef {object} FeedStock
 * @property {string} name @property {number} bags fractional after feedings @property {number} kgPerBag
 * @property {number} buyPrice taka per bag, the stock's average after purchases
 *
 * @typedef {object} FeedingEntry
 * @property {string} date @property {string|null} pond the pond's name @property {string} feed the feed's name
 * @property {number} kg @property {string} time free text @property {string} worker @property {number} cost taka
 * @property {true} [cancelled] cancel marker: exactly true (the feed went back to the stock)
 *
 * @typedef {object} MedicineEntry
 * @property {string} name @property {string} stock free text @property {string} used free text
 * @property {string} date @property {string} pond free text, "সব পুকুর" for the whole farm @property {number} cost taka
 *
 * @typedef {object} Customer
 * @property {string} name @property {string} phone @property {string} type one of CUSTOMER_TYPES
 * @property {number} totalBuy taka, moved by sales @property {number} due taka, moved by sales and collections
 * @property {string} lastBuy day text
 *
 * @typedef {object} Sale
 * @property {string} invoice "SA-<year>-<serial>" @property {string} date @property {string} customerId
 * @property {string} customer @property {string} fish the names at the sale
 * @property {number} qty kg @property {number} rate taka per kg @property {number} total @property {number} paid @property {number} due
 * @property {string} [cancelled] cancel marker: the day it was cancelled (any stored value marks it)
 * @property {string} [cancelReason]
 *
 * @typedef {object} Payment a collection of dues
 * @property {string} customerId @property {string} date @property {number} amount taka
 * @property {string} [cancelled] cancel marker: the day it was cancelled (any stored value marks it)
 *
 * @typedef {object} Expense
 * @property {string} date @property {string} category @property {string} title @property {number} amount taka
 * @property {string} note a purchase's party
 * @property {number} [paid] a purchase's cash paid @property {string} [supplierId] who is owed the rest
 * @property {{list: string, id: string, quantity: number, unpaid: number}} [stocked] what a purchase raised
 * @property {true} [cancelled] cancel marker of a purchase: true, with cancelDate
 * @property {string} [cancelDate]
 *
 * @typedef {object} Stocking fry released into a pond
 * @property {string} date @property {string} pond its name of the day @property {string} [pondId]
 * @property {string} species the fry's name @property {string} [fish] the fish it becomes
 * @property {number} count pieces @property {number} avgWeight grams @property {number} [price] taka per piece
 *
 * @typedef {object} Sampling
 * @property {string} date @property {string} pond @property {string} [pondId] @property {string} species
 * @property {number} avgWeight grams @property {number} survival %
 *
 * @typedef {object} Harvest
 * @property {string} date @property {string} pond @property {string} [pondId] @property {string} species
 * @property {number} kg @property {boolean} final true ends the pond's crop @property {number} pieces 0: worked out
 * @property {number} [rate] taka per kg
 *
 * @typedef {object} Supplier
 * @property {string} name @property {string} phone @property {string} address @property {number} due taka owed
 *
 * @typedef {object} SupplierPayment
 * @property {string} supplierId @property {string} date @property {number} amount @property {string} note
 * @property {true} [cancelled] cancel marker: true, with cancelDate
 * @property {string} [cancelDate]
 */

const LISTS = ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments'];
// Lists a farm has only from its first record on: a farm that never keeps them is
// stored, backed up and exported exactly as before they existed.
const OPTIONAL_LISTS = ['stockings', 'samplings', 'harvests', 'suppliers', 'supplierPayments'];

function isPlainObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The entries of a farm's list that are records. A hand-edited or old file may put null,
// a number or a list among them: the pages pass over those and the data keep them.
function recordsOf(farm, key) {
  return Array.isArray(farm[key]) ? farm[key].filter(isPlainObject) : [];
}

// A cancelled sale, collection, purchase or supplier payment stays in its list and on its
// page, marked, and counts in no figure. Any stored `cancelled` value marks it, text or
// not. (A feeding is cancelled only by a real true: isFeedingCancelled.)
function isCancelled(record) {
  return record.cancelled !== undefined;
}

// Only `true` cancels a feeding: a restored text or number leaves it counting.
function isFeedingCancelled(entry) {
  return entry.cancelled === true;
}

// The records of a farm's list that count: those not cancelled.
function countedIn(farm, key) {
  return recordsOf(farm, key).filter((r) => !isCancelled(r));
}

// The repair of every load, restore and save, in place: ten lists and the settings
// completed from `defaults`. Records are not examined, `version` is neither read nor added.
// A stored settings value wins over the default whatever its type; one that is not an
// object (text, list) adds nothing: spreading a text would invent keys "0", "1", ...
function repairFarm(farm, defaults) {
  for (const key of LISTS) {
    if (!Array.isArray(farm[key])) farm[key] = [];
  }
  const stored = isPlainObject(farm.settings) ? farm.settings : {};
  farm.settings = Object.assign(defaults, stored);
  return farm;
}

// The farm with every record list emptied: settings and any other key as they are.
function emptiedFarm(farm) {
  const empty = { ...farm };
  for (const key of LISTS) empty[key] = [];
  for (const key of OPTIONAL_LISTS) if (Object.hasOwn(farm, key)) empty[key] = [];
  return empty;
}
