#pragma once
// The framework's assembly ("Cairn.Framework") in the type registry: every framework class the
// registry knows, listed once, in this order. Every registry holds it.

namespace cairn::types {
class AssemblyBuilder;
}  // namespace cairn::types

namespace cairn {

void DeclareFrameworkTypes(types::AssemblyBuilder& assembly);

}  // namespace cairn
