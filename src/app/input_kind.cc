#include "app/input_kind.h"

#include "platform/text_lines.h"

namespace skerrow {

const TInputKindRow* InputKindRow(TInputKind kind) {
  for (const auto& row : kInputKinds) {
    if (row.Kind == kind) return &row;
  }
  return nullptr;
}

TInputKind KindAtFilter(int filterPosition) {
  // Positions count from 1, as the dialog's FilterIndex does. For example, 0, a negative number or
  // 5 falls back to kInputKinds[0], the package kind.
  if (filterPosition < 1 || filterPosition > static_cast<int>(kInputKinds.size())) {
    return kInputKinds[0].Kind;
  }
  return kInputKinds[static_cast<size_t>(filterPosition - 1)].Kind;
}

int FilterPositionOf(TInputKind kind) {
  for (size_t i = 0; i < kInputKinds.size(); ++i) {
    if (kInputKinds[i].Kind == kind) return static_cast<int>(i + 1);
  }
  return 0;
}

TInputKind KindNamed(const std::string& name) {
  for (const auto& row : kInputKinds) {
    if (SameText(name, row.Name)) return row.Kind;
  }
  return TInputKind::kNone;
}

TInputKind KindOfExt(const std::string& ext) {
  // ".dat" becomes "dat", which KindNamed matches without regard to letter case. Text shorter than
  // two bytes, or text without a leading dot, gives kNone.
  if (ext.size() < 2 || ext[0] != '.') return TInputKind::kNone;  // "" or a bare "."
  return KindNamed(ext.substr(1));
}

}  // namespace skerrow
