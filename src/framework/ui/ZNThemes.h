#pragma once
// Visual themes: the skin names kept in the options row, applied as a Qt style and palette.
#include <QString>
#include <vector>

namespace vela {

struct TZNTheme {
    QString descricao;  // shown to the user ("Azul Escuro")
    QString skin;       // stored in OPCAO.TEMA ("Office2010blue")
};

class ZNThemes {
public:
    ZNThemes() = delete;
    static const QString &DefaultSkin();  // "Office2010blue"
    // In the order the options dialog lists them.
    static const std::vector<TZNTheme> &Temas();
    // Applies a skin by name (ignoring case); an unknown or empty name gives the default.
    static void Apply(const QString &skin);
    // The skin applied last.
    static QString Current();
};

}  // namespace vela
