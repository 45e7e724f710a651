#pragma once

#include <QLabel>
#include <QString>

namespace Ui {

// A label of one line that shows its text whole where it has room and cut
// with an ellipsis at its end where it has not, the whole text then in its
// tooltip. Its text stays whole: only the drawing is cut.
class EtiquetaRecortada : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString textoMostrado READ textoMostrado)

public:
    using QLabel::QLabel;

    // The text as the label draws it at its present width.
    QString textoMostrado() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width the label gives its text.
    int lugar() const;
};

}  // namespace Ui
