"""The picture generator: a drawing kit (kit.py) and one module per group of pictures, whose
draw() draws and saves every picture of the group. gen_art.py runs them."""
