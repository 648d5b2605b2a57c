// The rewrite steps, one per Oracle construct. Each takes the statement's tokens and leaves
// SQLite tokens for its construct; translate() chains them in order.
#pragma once

#include "StepContext.h"

namespace ora::detail {

void stripComments(StepContext& c);
void refuseUnsupported(StepContext& c);
void foldNames(StepContext& c);
void backEndFunctions(StepContext& c);
void setOperatorsAndLocks(StepContext& c);
void numberParams(StepContext& c);
void collectTables(StepContext& c);
void outerJoins(StepContext& c);
void deleteWithoutFrom(StepContext& c);
void nameSelectColumns(StepContext& c);
void dateLiterals(StepContext& c);
void emptyTextToNull(StepContext& c);
void castTypes(StepContext& c);      // FunctionSteps.cpp
void trimFrom(StepContext& c);       // FunctionSteps.cpp
void extractFrom(StepContext& c);    // FunctionSteps.cpp
void listagg(StepContext& c);        // FunctionSteps.cpp
void dateArguments(StepContext& c);  // FunctionSteps.cpp
void nlsConversions(StepContext& c);
void numberScale(StepContext& c);  // NumberScale.cpp
void typedFunctions(StepContext& c);
void valuesAsText(StepContext& c);
void sequences(StepContext& c);
void pseudoColumns(StepContext& c);
void packageCalls(StepContext& c);
void sessionTables(StepContext& c);
void concatenation(StepContext& c);
void exactDivision(StepContext& c);
void dateArithmetic(StepContext& c);
void nullOrdering(StepContext& c);
void schemaNames(StepContext& c);  // SchemaNames.cpp
void createTable(StepContext& c);
void createIndex(StepContext& c);
void storedNames(StepContext& c);
void clientConversions(StepContext& c);

}  // namespace ora::detail
