#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

// A small program that writes the number of its arguments and its first
// argument to a file, so a test sees exactly what a started program receives.
inline void creaEco(const QString& ruta, const QString& salida) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                .arg(salida)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// What the program wrote, once it has run (empty after a few seconds without it).
inline QString leeSalida(const QString& salida) {
    QDeadlineTimer limite(10000);
    while (!QFile::exists(salida) && !limite.hasExpired()) QThread::msleep(20);
    QFile f(salida);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}
