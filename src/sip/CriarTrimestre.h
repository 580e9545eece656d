#pragma once
// Builds the item structure of an operator's quarter: one Assistencial row per contract
// type, segmentation and catalogue item of that segmentation, after wiping the quarter.
#include <QString>

namespace vela {

class IObserver;

namespace TVELALib {

// Deletes every Assistencial and Assistencial_uf row of the operator and quarter, then
// creates the skeleton; everything in one transaction (the caller's, when one is already
// open on the default connection). Progress: "Criando estrutura de dados", maximum 4,
// position the segmentation code. Returns true; errors are raised.
bool CriarTrimestre(const QString &cIdOperadora, const QString &cIdTrimestre, IObserver *observer = nullptr);

}  // namespace TVELALib
}  // namespace vela
