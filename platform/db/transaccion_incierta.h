#pragma once

namespace Db {

// The error of a COMMIT whose outcome is unknown: the engine failed while
// writing it to the disk (or the server's link broke while it committed),
// so the transaction may be stored or not. Whoever committed reads the
// database again before telling the user either.
constexpr long ErrorTransaccionIncierta = -2147168234;

}  // namespace Db
