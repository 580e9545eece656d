/*
 * Turns the argument list into an Argumentos in one pass; when a name is repeated, its last value
 * wins.
 */
#include "Argumentos.h"

#include <algorithm>

namespace vela::bench {

Argumentos LerArgumentos(const QStringList &args, int repeticoesPadrao)
{
    Argumentos lidos;
    lidos.repeticoes = repeticoesPadrao;
    // Steps from pair to pair; a last name without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--perfil"))
            lidos.perfil = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--repeticoes"))
            lidos.repeticoes = std::max(1, args.at(i + 1).toInt());
        else
            lidos.outros.insert(args.at(i), args.at(i + 1));
    }
    return lidos;
}

}  // namespace vela::bench
