// The table of result fields against what users read: the documented batch header, and the
// table's own consistency (each field's kind has its member, names are unique).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "reports/result_fields.h"

namespace xyzwsv {
namespace {

TEST(ResultFields, HeaderIsTheDocumentedColumnList) {
  // Files written by earlier releases and scripts that read them depend on these columns in
  // this order; a new field is appended to the table and to this line.
  EXPECT_EQ(ResultHeader(),
            "X,Y,Z,ok,x,y,lambda,purple,edgeX,edgeY,yS,yV,W,S,V,pe,pc,alpha,fu,message");
}

TEST(ResultFields, EveryFieldHasWhatItsKindNeedsAndUniqueNames) {
  std::set<std::string> keys;
  std::set<std::string> columns;
  for (const ResultField& field : kResultFields) {
    SCOPED_TRACE(field.key);
    EXPECT_TRUE(keys.insert(field.key).second);
    EXPECT_TRUE(columns.insert(field.column).second);
    EXPECT_EQ(field.real != nullptr, field.kind == FieldKind::kReal);
    EXPECT_EQ(field.whole != nullptr,
              field.kind == FieldKind::kFlag || field.kind == FieldKind::kWhole);
    EXPECT_EQ(field.input >= 0, field.kind == FieldKind::kInput);
    // Only a real can be undefined for a characterised colour; the rest are always set.
    if (field.kind != FieldKind::kReal) {
      EXPECT_EQ(field.undefined, kDefinedWhenOk);
    }
  }
}

}  // namespace
}  // namespace xyzwsv
