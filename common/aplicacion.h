#pragma once

#include <QApplication>

// The application of the program and of its tests. Its event dispatch is the
// one place between every event handler (a key, a click, a timer, a queued
// call) and the toolkit's event loop: what a handler raises is caught there
// and handed to the error reporter (a box and a line in QVERR.LOG), and the
// program goes on with the next event. An exception never leaves a handler
// into the toolkit, which cannot pass it on and would end the process.
class Aplicacion final : public QApplication {
public:
    Aplicacion(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
