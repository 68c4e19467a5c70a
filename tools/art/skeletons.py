"""Every skeleton's rest pose and the joints of its part pictures, gathered from the groups that
draw the parts, for gen_layouts.py to write the skeleton files from."""

from . import egg, menus, monsters

PIVOT_PX = {**egg.PIVOTS, **monsters.PIVOTS, **menus.PIVOTS}
RIGS = {**egg.RIGS, **monsters.RIGS, **menus.RIGS}
