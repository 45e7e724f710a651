#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Lbf_CtrlDisplay;

// The way long operations show their progress window. The protocol: one
// CartelInicio (title, cancel allowed), then CartelMostrar with the current
// lines between steps of the work, stopping as soon as Cancelado comes back
// true, and finally CartelCerrar (also after a cancel).
class Dll_Display {
public:
    Dll_Display();
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Shows the window without making it modal; the Cancel button is visible
    // exactly when the work may be cancelled.
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    // Each line given replaces the text of its label (Null shows an empty
    // line); a line not given keeps its text. Cancelado tells whether the
    // Cancel button was pressed. Pending window events are processed once;
    // between a mouse press and its release the user's input is not among
    // them (it waits, and the Cancel button with it, until the work ends).
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt);
    // Whether the user's input waits while CartelMostrar lets the window's
    // events run: between a mouse press and its release.
    static bool EntradaEnEspera();
    // Whether the Cancel button was pressed, as CartelMostrar tells it, without
    // showing anything or processing window events: false without a window.
    bool Cancelado() const;
    // Hides the window and releases it; the next CartelInicio loads a new one.
    void CartelCerrar();
    // Puts the window in the topmost group or takes it out, keeping its place.
    void setSiempre_Visible(bool vNewValue);

    // The window while it is loaded, else nullptr (it is not loaded by asking).
    Lbf_CtrlDisplay* VentanaCargada() const { return frm_.get(); }

private:
    // The window, loaded on first reference.
    Lbf_CtrlDisplay& Ventana();
    static QString ATexto(const QVariant& valor);

    std::unique_ptr<Lbf_CtrlDisplay> frm_;
};

// The process's one progress-window class, created on first use.
Dll_Display& gDisplay();
// Releases it (with its window) at the end of a run; a later use creates a new one.
void LiberaDisplay();
