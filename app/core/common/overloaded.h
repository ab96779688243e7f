#pragma once

// A visitor for `std::visit` made of several lambdas, one per alternative.
template<class... Visitors> struct Overloaded : Visitors...
{
    using Visitors::operator()...;
};
template<class... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;
