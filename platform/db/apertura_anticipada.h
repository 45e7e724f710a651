#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace Db {

class Backend;
struct LoginInfo;

// Opening an embedded database reads its whole schema, which takes longer
// than the program wants to keep its user waiting at start-up. A program that
// knows from its parameter line which database it will connect to has it
// opened on a thread of its own while it builds its window; the connection
// then takes that opening instead of repeating it.
//
// Only a clean opening is handed over: a file that is missing, damaged or
// held by another workstation is opened again where the connection is made,
// so every message and wait notice comes as it does without this, in the
// same order and from the user interface's thread.

// Starts opening the embedded databases `bases` of the server `servidor`
// ahead, one after the other: one that fails leaves those after it to their
// connections. Nothing when that server is not the local one.
void AbreAnticipada(const QString& servidor, const QStringList& bases);

// Waits for the opening started ahead of the database `login` names and
// hands it over when it succeeded; nullptr when there was none or it failed.
// The opening is handed over once; openings of other databases wait on.
std::shared_ptr<Backend> TomaAnticipada(const LoginInfo& login);

}  // namespace Db
