#pragma once

#include <QObject>
#include <QString>
#include <QVector>

// The least a grid needs for the routines that reach cells by member name:
// a column count "Cols" and an invokable cell-text setter.
class GrillaDePrueba : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Cols READ cols)

public:
    GrillaDePrueba(int filas, int columnas) : filas_(filas), columnas_(columnas), celdas_(filas * columnas) {
        for (int i = 0; i < celdas_.size(); ++i) celdas_[i] = QStringLiteral("x");
    }
    int cols() const { return columnas_; }
    QString texto(int fila, int columna) const { return celdas_[fila * columnas_ + columna]; }
    Q_INVOKABLE void setTextMatrix(int fila, int columna, const QString& texto) {
        celdas_[fila * columnas_ + columna] = texto;
    }

private:
    int filas_;
    int columnas_;
    QVector<QString> celdas_;
};

// The same members written as methods, as another grid may spell them.
class GrillaConMetodos : public QObject {
    Q_OBJECT

public:
    explicit GrillaConMetodos(int columnas) : celdas_(columnas, QStringLiteral("x")) {}
    Q_INVOKABLE int Cols() const { return int(celdas_.size()); }
    Q_INVOKABLE void SetTextMatrix(int, int columna, const QString& texto) { celdas_[columna] = texto; }
    QVector<QString> celdas_;
};
