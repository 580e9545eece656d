#pragma once
// A row read back by a test: empty when the key has no row. Reading a field of a missing
// row fails the test, naming the key, and reads a row of defaults instead of undefined memory.
#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace vela::test {

template <typename T> class TLinhaEsperada {
public:
    TLinhaEsperada(std::optional<T> linha, QString chave) : FLinha(std::move(linha)), FChave(std::move(chave)) {}

    bool has_value() const { return FLinha.has_value(); }
    explicit operator bool() const { return FLinha.has_value(); }
    operator std::optional<T>() const { return FLinha; }

    const T &operator*() const
    {
        if (!FLinha) {
            ADD_FAILURE() << "no row at " << FChave.toStdString();
            return FVazia;
        }
        return *FLinha;
    }
    const T *operator->() const { return &**this; }

private:
    std::optional<T> FLinha;
    QString FChave;
    T FVazia{};
};

}  // namespace vela::test
