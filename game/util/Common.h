#pragma once
// Common holds the separator characters of the table text format, shared by the table reader
// (CSVHelper), the tutorial steps (vectors inside a list item) and anything else that splits cells.
namespace mossgrove {

class Common {
 public:
  /// Ends a cell of a table row.
  static constexpr char Sysm_Tab = '\t';
  /// Separates the components of a vector that is itself an item of a '~' list.
  static constexpr char Sysm_Comma = ',';
  /// Separates the items of a list or the components of a vector inside one cell.
  static constexpr char Sysm_Tilde = '~';
  /// Ends a row of a table.
  static constexpr char Sysm_LineFeed = '\n';
};

}  // namespace mossgrove
