/*
 * Chooses the engine by server name first and by rutaLocal() only for "local"; the backend is
 * merely constructed, and its open has yet to be called.
 */
#include "platform/db/backend.h"

#include "platform/db/odbc_backend.h"
#include "platform/db/sqlite_backend.h"

namespace Db {

std::shared_ptr<Backend> makeBackend(const LoginInfo& login) {
    if (login.servidor.trimmed().compare(u"local", Qt::CaseInsensitive) != 0)
        return std::make_shared<OdbcBackend>(OdbcBackend::Destino::SqlServer);
    if (rutaLocal() == RutaLocal::ControladorSqlite)
        return std::make_shared<OdbcBackend>(OdbcBackend::Destino::ControladorSqlite);
    return std::make_shared<SqliteBackend>();
}

}  // namespace Db
