#pragma once

namespace Db {

// The error of a COMMIT whose outcome is unknown: the engine failed while
// writing it to the disk (or the server's link broke while it committed),
// so the transaction may be stored or not. The engine has made sure, before
// reporting it, that what a read finds now is what the database will hold
// (a server holds it already; the embedded engine leaves no record of the
// failed commit that a later opening could bring back): whoever committed
// reads the database again before telling the user either.
constexpr long ErrorTransaccionIncierta = -2147168234;

// The same, when the engine could not make sure of that (the disk failed
// again while it tried): what a read finds now may not be what a later
// opening finds, and nothing read tells the outcome.
constexpr long ErrorTransaccionIndeterminable = -2147168233;

}  // namespace Db
