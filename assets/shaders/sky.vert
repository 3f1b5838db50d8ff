// Full-screen triangle at the far plane; the fragment stage turns each pixel into a view ray.
uniform mat4 uInverseViewProj;
out vec3 vRay;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
  vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
