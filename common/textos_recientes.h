#pragma once

#include <QHash>
#include <QString>

// The results of a function of a text alone (the same text always gives
// the same result, whatever the data), the last few hundred kept on the
// thread that asked: a save fits and keys the same few hundred codes at
// several steps, and a text asked again is answered without working it out
// again. Nothing kept depends on the database, so nothing can go stale.
template <qsizetype Capacidad>
class TextosRecientes {
public:
    template <typename Calcula>
    QString operator()(const QString& texto, Calcula&& calcula) {
        const auto it = hechos_.constFind(texto);
        if (it != hechos_.cend()) return *it;
        if (hechos_.size() >= Capacidad) hechos_.clear();
        return *hechos_.insert(texto, calcula(texto));
    }

private:
    QHash<QString, QString> hechos_;
};
